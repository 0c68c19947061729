/*
 * Drives the real game scene for the enemy tests: it loads the scene, takes enemies from the
 * game's own pools and reaches their state machine and attributes through components. A test calls
 * startRun first, since the ship, the hold and the pools rely on what the load brings up. After
 * that it releases enemies, moves the ship and holds or resumes the run through GameManger.
 */
#include "tests/scene/EnemySceneTest.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/run/GameManger.h"
#include "game/flow/Pool.h"
#include "game/flow/PoolManger.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace enemytest {

void EnemySceneTest::startRun(bool tutorialDone, bool quiet) {
    writeProfile(tutorialDone);
    load("SampleScene");
    if (tutorialDone) {
        seconds(1.5f);  // the fly-in, then the first sector starts
    } else {
        frames(1);
        GameManger::instance->continceGame();  // as the layout panel's confirmation does
    }
    if (quiet && EnemyMaveManger::instance) {
        // Clearing the wave alone would leave this scheduled call pending, free to run in the
        // middle of a test.
        EnemyMaveManger::instance->cancelInvoke("initMaveBuchong");
        EnemyMaveManger::instance->clearAllMave();
    }
}

sd::Entity& EnemySceneTest::releaseEnemy(sd::Vec3 at) {
    sd::Entity* e = PoolManger::Release(PoolType::emeny, at);
    // A null result ends the test here with an exception, so callers can use the reference without
    // a check.
    if (!e) throw std::runtime_error("no standard enemy pool");
    return *e;
}

sd::Entity& EnemySceneTest::releaseEnemyFar() {
    return releaseEnemy(ship().position() + sd::Vec3{0, 20, 0});
}

std::vector<sd::Entity*> EnemySceneTest::activeOf(PoolType type) {
    std::vector<sd::Entity*> out;
    // With no pool the list stays empty. The pointers are to pooled Entities, so one that is
    // deactivated later can be handed out again.
    if (Pool* p = PoolManger::find(PoolManger::templateOf(type)))
        for (sd::Entity* e : p->queue)
            if (e->activeSelf()) out.push_back(e);
    return out;
}

FSM& EnemySceneTest::fsm(sd::Entity& e) {
    return *e.getComponent<FSM>();
}
EmenyAttribute& EnemySceneTest::attr(sd::Entity& e) {
    return *e.getComponent<EmenyAttribute>();
}
sd::Entity& EnemySceneTest::ship() {
    return *PlayerManger::instance->player;
}

void EnemySceneTest::hold(bool held) {
    if (held)
        GameManger::instance->stopGame();
    else
        GameManger::instance->continceGame();
}

sd::Entity& EnemySceneTest::shipBullet() {
    const sd::EntityTemplate* tpl = sd::TemplateRegistry::find("test.shipBullet");
    // The first call registers the template under its name; later calls find it there and skip the
    // builder.
    if (!tpl)
        tpl = &sd::TemplateRegistry::add("test.shipBullet", [](sd::Scene& s) -> sd::Entity& {
            sd::Entity& e = s.createEntity("子弹");
            e.setTag("bullet");
            e.setLayer(sd::PhysicsLayers::define("PlayerBullet"));
            e.addComponent<sd::RigidBody>().setFreezeRotation(true);
            e.addComponent<sd::CircleCollider>(0.1f).setIsTrigger(true);
            BulletTypeSprite k;
            k.bulletType = BulletType::player;
            k.runSpeed = 10;
            // The standard bullet's flight: aimed, along the muzzle plus offset, with the ship's speed.
            k.flight = BulletFlight::muzzlePlusOffset;
            k.aims = true;
            k.addsShipSpeed = true;
            e.addComponent<BulletManger>().bulletTypeSprites = {k};
            return e;
        });
    return tpl->instantiate(*sd::SceneManager::active());
}

}  // namespace enemytest
