#include "game/upgrades/BuffSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/RandomUtils.h"
#include "game/upgrades/BuffKinds.h"

BuffSystem* BuffSystem::instance = nullptr;

std::vector<std::unique_ptr<Buff>> BuffSystem::makeCatalogue() {
    std::vector<std::unique_ptr<Buff>> all;
    for (const auto& row : BuffKinds::table()) {
        if (std::unique_ptr<Buff> b = BuffKinds::make(row))
            all.push_back(std::move(b));
        else
            sd::Log::write("增益配置错误：", row->kind, " 没有类 ", row->className);
    }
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
    // Uniform over the entries a card may offer (the table's drawn column), in list order.
    std::vector<Buff*> offered;
    for (const auto& b : buffsList)
        if (!b->row() || b->row()->drawn) offered.push_back(b.get());
    const int count = static_cast<int>(offered.size());
    if (count == 0) return nullptr;
    // random's upper bound is excluded.
    const int index = RandomUtils::random(0, count);
    return offered[static_cast<size_t>(index)];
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
