#pragma once
// The wave director's companion: the remaining-enemies counter of the tutorial and the
// collection wave (leaveEmeny, never below 0), the tutorial's spawns, and the split of a hit
// meteorite into two pieces. One per game scene, published in `instance` at creation.
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"

namespace sd {
class EntityTemplate;
}

class EnemyManger : public sd::Behaviour {
public:
    static EnemyManger* instance;
    /// Counts the enemies that go down (EnemyDown) and tells what is left (EnemiesLeft).
    void awake() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// One enemy fewer to go (while the counter is above 0).
    void reduceLeaveEmeny();
    /// A tutorial trigger: `num` enemies to go; one tutorial enemy at `postion`, sure to drop a
    /// coin.
    void CreateOneEmemeny(int num, sd::Vec3 postion);
    /// The second tutorial trigger: the tutorial boss at `postion`, sure to drop a coin.
    void CreateHelpBoss(sd::Vec3 postion);
    /// Splits a meteorite: two pieces 0.3 units above and below it, with `fenlieNum` splits
    /// left.
    void fenlie(sd::Entity& transform, int fenlieNum);
    void sjSc() {}

    const sd::EntityTemplate* yunshi = nullptr;
    int leaveEmeny = 0;

private:
    RunEventChannel::Subscription downSub_;
    RunEventChannel::Subscription splitSub_;
};
