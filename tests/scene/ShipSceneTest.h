#pragma once
// Helpers for the ship's scene tests: a run of the real game scene past its fly-in, the ship,
// its bullet pool, and stand-in enemies with a real collider that record the hits they take.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/ship/BulletHitReceiver.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/game_support/GameSceneFixture.h"

namespace sd::test {

/// A stand-in enemy: tagged "emeny" on the enemies' layer, solid, and it records every
/// bullet hit with the attack it came with.
struct HitProbe : Behaviour, BulletHitReceiver {
    std::vector<int> hits;
    void takeBulletHit(Entity&, int att) override { hits.push_back(att); }
};

class ShipSceneTest : public GameSceneFixture {
protected:
    /// A run past the tutorial, held until the fly-in is over and the first sector runs. The
    /// ship's tests then fly in a quiet field: the first wave is cleared and the wave director
    /// stopped, so only the stand-ins a test places are there.
    void startRun(bool tutorialDone = true) {
        writeProfile(tutorialDone);
        scene_ = &load("SampleScene");
        seconds(tutorialDone ? 1.5f : 0.1f);
        quietField();
    }
    void quietField() {
        if (EnemyMaveManger* waves = EnemyMaveManger::instance) {
            waves->cancelInvoke();
            waves->stopAllRoutines();
            waves->setEnabled(false);
            waves->clearAllMave();
        }
        for (PoolType t : {PoolType::newYunshi, PoolType::yunshi, PoolType::Coin,
                           PoolType::HPdropObject, PoolType::HurtEffect})
            PoolManger::ClearAll(t);
    }
    Scene& scene() { return *scene_; }
    PlayerManger& pm() { return *PlayerManger::instance; }
    Entity& ship() { return *PlayerManger::instance->player; }
    GameManger& gm() { return *GameManger::instance; }

    /// Bullets in flight.
    std::vector<BulletManger*> flying() {
        std::vector<BulletManger*> out;
        for (Entity* e : PoolManger::find(pm().bullet)->queue)
            if (e->activeSelf()) out.push_back(e->getComponent<BulletManger>());
        return out;
    }
    /// Flights started so far (every hand-out activates a bullet once more).
    int flightsStarted() {
        int n = 0;
        for (Entity* e : PoolManger::find(pm().bullet)->queue)
            n += static_cast<int>(e->activationCount());
        return n;
    }
    HitProbe& enemyAt(Vec3 position) {
        Entity& e = scene().createEntity("敌人替身");
        e.setTag("emeny");
        e.setLayer(PhysicsLayers::nameToLayer("Emeny"));
        e.setPosition(position);
        auto& body = e.addComponent<RigidBody>();
        body.setFreezePosition(true, true);
        body.setFreezeRotation(true);
        e.addComponent<BoxCollider>(Vec2{1, 1});
        return e.addComponent<HitProbe>();
    }

    Scene* scene_ = nullptr;
};

}  // namespace sd::test
