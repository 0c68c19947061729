/*
 * Plays the loaded game scene by changing its managers and entities directly instead of sending
 * input. Each step runs the upkeep first (hit points, camera, wave timer, card choice), then
 * leaves early while the game is stopped, a warp is running, the jump device is open or no enemy
 * is left. Otherwise it steers towards the nearest enemy and fires from a pool of reused bullets.
 * The waits are counted in scene time, so the managers and the scene must exist before the pilot
 * is built.
 */
#include "bench/support/ScriptedPilot.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/EntityConstant.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffCard.h"
#include "game/waves/EnemyMaveManger.h"

namespace bench {
namespace {

using sd::Entity;
using sd::Vec3;

// The pilot's bullet: a cyan bolt flown by the bullets' behaviour.
const sd::EntityTemplate& shipBulletTemplate() {
    // The registry keeps the template by name, so later shots and later pilots find it here
    // instead of adding it again.
    if (const auto* t = sd::TemplateRegistry::find("bench.shipBullet")) return *t;
    return sd::TemplateRegistry::add("bench.shipBullet", [](sd::Scene& s) -> Entity& {
        Entity& e = s.createEntity("飞船子弹");
        e.setTag("bullet");
        e.setLayer(sd::PhysicsLayers::define("PlayerBullet"));
        e.addComponent<sd::SpriteRenderer>(
             sd::Sprite::fromImage(sd::Image(8, 22, sd::Color::rgb8(0x3d, 0xe0, 0xff)), 100))
            .setSortingOrder(20);
        auto& body = e.addComponent<sd::RigidBody>();
        body.setFreezeRotation(true);
        e.addComponent<sd::CircleCollider>(0.08f).setIsTrigger(true);
        auto& bm = e.addComponent<BulletManger>();
        BulletTypeSprite kind;
        kind.bulletType = BulletType::player;
        kind.runSpeed = 12.0f;
        kind.destoryTime = 1.2f;
        bm.bulletTypeSprites = {kind};
        bm.drag = 0.0f;
        return e;
    });
}

}  // namespace

// Components are added only where the ship lacks them. The pilot keeps plain pointers into the
// scene, so it must not be stepped once that scene is unloaded.
ScriptedPilot::ScriptedPilot(sd::Scene& scene) : scene_(scene) {
    ship_ = PlayerManger::instance->player;
    ship_->setLayer(sd::PhysicsLayers::define("Player"));
    if (!ship_->getComponent<sd::SpriteRenderer>())
        ship_
            ->addComponent<sd::SpriteRenderer>(
                sd::Sprite::loadFile(sd::AssetPaths::underRoot("samples/art/ship.svg")))
            .setSortingOrder(15);
    if (!ship_->getComponent<sd::RigidBody>()) {
        ship_->addComponent<sd::RigidBody>().setFreezeRotation(true);
        ship_->addComponent<sd::CircleCollider>(0.45f);
    }
    muzzle_ = ship_->findChild("子弹发射点");
    if (muzzle_) muzzle_->setLocalPosition({0, 0.6f, 0});
    bulletHolder_ = &scene.createEntity("试飞子弹");
}

void ScriptedPilot::step() {
    const float dt = sd::Time::deltaTime();
    PlayerManger& pm = *PlayerManger::instance;
    pm.HP = pm.maxHP;
    GameManger& gm = *GameManger::instance;
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    followCamera();
    // The timer grows only while the wave is unfinished, because the && skips the addition
    // otherwise.
    if (!waves.isfinish && (pm.EmenyTimer += dt) > 10.0f) {
        pm.EmenyTimer = 0;
        waves.ClearAndFlushMave();
    }
    // This stands before the isStopGame return, so a card can still be picked while the game is
    // stopped.
    if (UIManger* hud = UIManger::instance;
        hud && hud->buffCard1 && hud->buffCard1->activeInHierarchy() && !hud->isClickBuffCard) {
        if (auto* card = hud->buffCard1->getComponent<BuffCard>();
            card && (cardWait_ += dt) > 0.8f) {
            cardWait_ = 0;
            card->onPointerClick({});
            ++cards;
        }
    }
    // The warp countdown also runs while the game is stopped and may drop below zero, which counts
    // as no warp.
    if (gm.isStopGame || warping_ > 0) {
        warping_ -= dt;
        return;
    }
    Entity* jump = EntityConstant::instance->jumpSystem;
    if (jump->activeSelf()) {
        // After 1.5 s the old waves are cleared before the new sector starts, and the pilot then
        // holds still for 1.6 s, about 96 frames at 60 per second.
        if ((jumpWait_ += dt) > 1.5f) {
            jumpWait_ = 0;
            jump->setActive(false);
            waves.clearAllMave();
            ++jumps;
            gm.StartNewGameScance();
            warping_ = 1.6f;
        }
        return;
    }
    Entity* target = nearestEnemy();
    if (!target) {
        // Idle time adds up only in a Special wave without a target. Over 2 s of it opens the jump
        // system, and the branch above then takes over.
        if (waves.maveinfo.maveType == MaveType::Special && (idle_ += dt) > 2.0f) {
            idle_ = 0;
            PoolManger::ClearAll(PoolType::SignalPoint);
            waves.openJumpSystem();
        }
        return;
    }
    idle_ = 0;
    const Vec3 to = target->position() - ship_->position();
    const float d = to.length();
    // An enemy almost on top of the ship gives no usable direction, so straight up replaces a
    // division by nearly zero.
    const Vec3 dir = d > 1e-4f ? to / d : Vec3{0, 1, 0};
    // The nose points along local +Y: a target straight above is at 90 degrees and needs a
    // rotation of 0.
    ship_->setEulerAngles({0, 0, sd::math::angleOf({dir.x, dir.y}) - 90.0f});
    // Holds a distance of 4 at no more than 5 units per second. With dt = 1/60, d = 10 moves 0.083
    // closer, d = 3 backs off 0.083, and d = 4.05 closes exactly 0.05.
    const float move = std::clamp(d - 4.0f, -5.0f * dt, 5.0f * dt);
    ship_->setPosition(ship_->position() + dir * move);
    // The cooldown comes first in the condition so that it also runs down out of range. At 60
    // frames per second 0.22 s means a shot every 14 frames.
    if ((cooldown_ -= dt) <= 0 && d < 9.0f) {
        cooldown_ = 0.22f;
        fire();
    }
}

void ScriptedPilot::followCamera() {
    if (Entity* cam = scene_.find("Main Camera")) {
        const Vec3 p = ship_->position();
        cam->setPosition({p.x, p.y, cam->position().z});
    }
}

// Returns null when no tagged entity has a living FSMabstract. On equal distances the first one
// found wins.
Entity* ScriptedPilot::nearestEnemy() const {
    Entity* best = nullptr;
    float bestD = 1e9f;
    for (Entity* e : scene_.findWithTag("emeny")) {
        auto* fsm = e->getComponent<FSMabstract>();
        if (!fsm || fsm->isDying()) continue;
        const float d = Vec3::distance(e->position(), ship_->position());
        if (d < bestD) bestD = d, best = e;
    }
    return best;
}

void ScriptedPilot::fire() {
    Entity* b = nullptr;
    // An inactive child is a free bullet. A new one is made only when all are in flight, so the
    // pool grows to the largest number in the air at once.
    for (Entity* c : bulletHolder_->children())
        if (!c->activeSelf()) b = c;
    if (!b) b = &shipBulletTemplate().instantiate(scene_, bulletHolder_);
    b->setActive(true);
    b->getComponent<BulletManger>()->startThis(muzzle_ ? *muzzle_ : *ship_, {},
                                               BulletType::player);
    ++shots;
}

}  // namespace bench
