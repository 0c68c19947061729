#pragma once
// What the enemy and wave scene tests share: the real game scene started on its first
// sector, then quietened (wave cleared, meteorites and map left alone) so a test can place
// exactly the enemies it looks at.
#include <vector>

#include "engine/core/Vec3.h"
#include "game/flow/PoolType.h"
#include "tests/game_support/GameSceneFixture.h"

class EmenyAttribute;
class FSM;
namespace sd {
class Entity;
}

namespace enemytest {

class EnemySceneTest : public sd::test::GameSceneFixture {
protected:
    /// Loads the game scene for a profile past the tutorial (or not) and runs to the start
    /// of the first sector; with `quiet`, the first wave is put away again.
    void startRun(bool tutorialDone = true, bool quiet = true);
    /// A standard enemy from its pool at a place far from the ship (or at `at`).
    sd::Entity& releaseEnemy(sd::Vec3 at);
    sd::Entity& releaseEnemyFar();
    /// The Entities of a pool that are active now.
    static std::vector<sd::Entity*> activeOf(PoolType type);
    static FSM& fsm(sd::Entity& e);
    static EmenyAttribute& attr(sd::Entity& e);
    sd::Entity& ship();
    /// Holds or releases the run (the hold flag enemies read).
    void hold(bool held);
    /// A bullet of the ship's kind (10 units a second), from a template of the tests: the
    /// ship's own bullets come with the ship.
    static sd::Entity& shipBullet();
};

}  // namespace enemytest
