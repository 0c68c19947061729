#include "game/upgrades/BuffSystem.h"

#include <algorithm>

#include "game/enemies/FSMabstract.h"
#include "game/upgrades/AddHit.h"
#include "game/upgrades/AddSpeed.h"
#include "game/upgrades/Bank.h"
#include "game/upgrades/Big.h"
#include "game/upgrades/BloodReturn.h"
#include "game/upgrades/BloodReturn3.h"
#include "game/upgrades/BloodReturn5.h"
#include "game/upgrades/DeathBlow.h"
#include "game/upgrades/Gear.h"
#include "game/upgrades/Gun_BoBo.h"
#include "game/upgrades/Gun_Rifle.h"
#include "game/upgrades/Gun_WeaponBig.h"
#include "game/upgrades/Gun_WeiDan.h"
#include "game/upgrades/Gun_chongfeng.h"
#include "game/upgrades/Gun_sandan.h"
#include "game/upgrades/LifeForLife.h"
#include "game/upgrades/NuclearExplosionBOOM.h"
#include "game/upgrades/Shield.h"
#include "game/upgrades/Small.h"
#include "game/upgrades/SuckBlood.h"
#include "game/flow/RandomUtils.h"

BuffSystem* BuffSystem::instance = nullptr;

std::vector<std::unique_ptr<Buff>> BuffSystem::makeCatalogue() {
    std::vector<std::unique_ptr<Buff>> all;
    all.push_back(std::make_unique<BloodReturn>());
    all.push_back(std::make_unique<AddSpeed>());
    all.push_back(std::make_unique<Gun_sandan>());
    all.push_back(std::make_unique<Gun_chongfeng>());
    all.push_back(std::make_unique<Gun_WeiDan>());
    all.push_back(std::make_unique<Shield>());
    all.push_back(std::make_unique<DeathBlow>());
    all.push_back(std::make_unique<SuckBlood>());
    all.push_back(std::make_unique<BloodReturn3>());
    all.push_back(std::make_unique<Bank>());
    all.push_back(std::make_unique<LifeForLife>());
    all.push_back(std::make_unique<Small>());
    all.push_back(std::make_unique<Big>());
    all.push_back(std::make_unique<AddHit>());
    all.push_back(std::make_unique<BloodReturn5>());
    all.push_back(std::make_unique<Gun_Rifle>());
    all.push_back(std::make_unique<Gear>());
    all.push_back(std::make_unique<NuclearExplosionBOOM>());
    all.push_back(std::make_unique<Gun_BoBo>());
    all.push_back(std::make_unique<Gun_WeaponBig>());
    return all;
}

void BuffSystem::awake() {
    buffDic.clear();
    for (auto& b : makeCatalogue()) {
        const BuffType t = b->type();
        buffDic[t] = std::move(b);
    }
    buffsList = makeCatalogue();
    havaBuffs.clear();
    // The Bank buff's drop bonus is a shared static: a new run must not inherit it.
    FSMabstract::addBuffCoinPro = 0.0f;
    instance = this;
}

void BuffSystem::onDestroy() {
    if (instance == this) instance = nullptr;
}

Buff* BuffSystem::getCard() {
    const int count = static_cast<int>(buffsList.size());
    if (count == 0) return nullptr;
    // random's upper bound is excluded: the last entry of the list is never drawn.
    const int index = RandomUtils::random(0, count - 1);
    return buffsList[static_cast<size_t>(index)].get();
}

void BuffSystem::addBuff(Buff* buff) {
    if (!buff) return;
    havaBuffs.push_back(buff);  // listed before its action runs: the action may ask for it
    buff->OnEnter();
}

void BuffSystem::addBuff(BuffType type) {
    auto it = buffDic.find(type);
    if (it != buffDic.end()) addBuff(it->second.get());
}

void BuffSystem::reduceBuff(BuffType type) {
    auto it = buffDic.find(type);
    if (it == buffDic.end()) return;
    Buff* buff = it->second.get();
    auto pos = std::find(havaBuffs.begin(), havaBuffs.end(), buff);
    if (pos != havaBuffs.end()) havaBuffs.erase(pos);
    buff->OnExit();
}

bool BuffSystem::verifyPlayerExist(BuffType type) const {
    return std::any_of(havaBuffs.begin(), havaBuffs.end(),
                       [type](const Buff* b) { return b->type() == type; });
}

const sd::Sprite* BuffSystem::icon(int index) const {
    if (index < 0 || index >= static_cast<int>(iconSprites.size())) return nullptr;
    const sd::Sprite& s = iconSprites[static_cast<size_t>(index)];
    return s.valid() ? &s : nullptr;
}
