/*
 * Reacts to two run events from awake on: an EnemyDown lowers leaveEmeny, and a YunshiSplit
 * releases two rocks from the pool around the hit one. The counter starts from a value set
 * elsewhere, by CreateOneEmemeny in the tutorial or by EnemyMaveManger::bossScane for a collection
 * wave. Both subscriptions call back into this object and are held as its members.
 */
#include "game/waves/EnemyManger.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RunState.h"
#include "game/waves/YunshiManger.h"

EnemyManger* EnemyManger::instance = nullptr;

namespace {
// A null entity or one without EmenyAttribute is passed over, so the result of a release can be
// handed in unchecked.
void sureCoin(sd::Entity* e) {
    if (!e) return;
    if (auto* a = e->getComponent<EmenyAttribute>()) a->coinProbability = 1.0f;
}
}  // namespace

void EnemyManger::awake() {
    instance = this;
    downSub_ = RunState::events().subscribe<EnemyDown>(RunListener::WaveDirector,
                                                      [this](const EnemyDown& e) {
                                                          reduceLeaveEmeny();
                                                          // A quiet loss still lowers the counter but is not
                                                          // announced; otherwise the event carries the number
                                                          // already lowered.
                                                          if (!e.quiet)
                                                              RunState::events().publish(EnemiesLeft{leaveEmeny, e.chat});
                                                      });
    splitSub_ = RunState::events().subscribe<YunshiSplit>(RunListener::WaveDirector,
                                                         [this](const YunshiSplit& e) {
                                                             // The rock may be gone by the time the event is
                                                             // handled; then nothing is split.
                                                             if (sd::Entity* rock = e.yunshi.get())
                                                                 fenlie(*rock, e.fenlieNum);
                                                         });
}

void EnemyManger::reduceLeaveEmeny() {
    if (leaveEmeny > 0) --leaveEmeny;
}

void EnemyManger::CreateOneEmemeny(int num, sd::Vec3 postion) {
    // Overwrites what was left of an earlier count instead of adding to it.
    leaveEmeny = num;
    sureCoin(PoolManger::Release(PoolType::HelpEnemy, postion));
}

void EnemyManger::CreateHelpBoss(sd::Vec3 postion) {
    sd::Log::write("生成教程boss");
    sureCoin(PoolManger::Release(PoolType::HelpBoss, postion));
}

void EnemyManger::fenlie(sd::Entity& transform, int fenlieNum) {
    const sd::Vec3 at = transform.position();
    const sd::Vec3 apart{0, 0.3f, 0};
    int flg = 1;
    // A rock at height 5 gives pieces at 5.3 and 4.7. The upper one gets flg 1 and the lower one
    // flg 2, even if the first release yields nothing.
    for (sd::Vec3 p : {at + apart, at - apart}) {
        if (sd::Entity* piece = PoolManger::Release(PoolType::newYunshi, p))
            if (auto* rock = piece->getComponent<YunshiManger>()) rock->fl(flg, fenlieNum);
        flg = 2;
    }
}
