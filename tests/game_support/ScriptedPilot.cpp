#include "tests/game_support/ScriptedPilot.h"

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
#include "game/bot/PilotBot.h"
#include "game/enemies/FSMabstract.h"
#include "game/exploration/JumpSystem.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RunState.h"
#include "game/hud/UIManger.h"
#include "game/run/GameManger.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffCard.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace sd::test {

using sd::Entity;
using sd::Vec3;

const sd::EntityTemplate& shipBulletTemplate() {
    if (const auto* t = sd::TemplateRegistry::find("test.shipBullet")) return *t;
    return sd::TemplateRegistry::add("test.shipBullet", [](sd::Scene& s) -> Entity& {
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
        // The standard bullet's flight: aimed, along the muzzle plus offset, with the ship's speed.
        kind.flight = BulletFlight::muzzlePlusOffset;
        kind.aims = true;
        kind.addsShipSpeed = true;
        kind.destoryTime = 1.2f;
        bm.bulletTypeSprites = {kind};
        bm.drag = 0.0f;
        return e;
    });
}

ScriptedPilot::ScriptedPilot(sd::Scene& scene) : scene_(scene) {
    PlayerManger& pm = *PlayerManger::instance;
    ship_ = pm.player;
    ship_->setLayer(sd::PhysicsLayers::define("Player"));
    if (!ship_->getComponent<sd::SpriteRenderer>())
        ship_
            ->addComponent<sd::SpriteRenderer>(
                sd::Sprite::loadFile(sd::AssetPaths::underRoot("samples/art/ship.svg")))
            .setSortingOrder(15);
    if (!ship_->getComponent<sd::RigidBody>()) {
        auto& body = ship_->addComponent<sd::RigidBody>();
        body.setFreezeRotation(true);
        ship_->addComponent<sd::CircleCollider>(0.45f);
    }
    muzzle_ = ship_->findChild("子弹发射点");
    if (muzzle_) muzzle_->setLocalPosition({0, 0.6f, 0});
    bulletHolder_ = &scene.createEntity("试飞子弹");
    bot_ = &scene.createEntity("试飞员").addComponent<PilotBot>();
    bot_->setEnabled(false);
    delivered_ = RunState::events().subscribe<SignalDelivered>(
        RunListener::Tests, [this](const SignalDelivered&) { ++signals; });
}

void ScriptedPilot::step() {
    const float dt = sd::Time::deltaTime();
    PlayerManger& pm = *PlayerManger::instance;
    pm.HP = pm.maxHP;  // the pilot is here to fight sectors, not to die
    GameManger& gm = *GameManger::instance;
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    followCamera();
    // The ship's refresh timer (its own per-frame step comes with the ship): 10 s without a
    // hit on either side, and the wave is cleared and placed again. The timer is held 35 s
    // after a goal until the level-up cards let it run again; this run collects no coins,
    // so the pilot lets it run while a sector's goal is still open. It is what clears the
    // stand-ins of the kinds not built yet (they never die).
    if (!waves.isfinish && (pm.EmenyTimer += dt) > 10.0f) {
        pm.EmenyTimer = 0;
        waves.ClearAndFlushMave();
        ++refreshes;
    }
    // A level-up holds the run with two cards: the pilot takes the first once it is in place.
    if (UIManger* hud = UIManger::instance;
        hud && hud->buffCard1 && hud->buffCard1->activeInHierarchy() && !hud->isClickBuffCard) {
        if (auto* card = hud->buffCard1->getComponent<BuffCard>(); card && (cardWait_ += dt) > 0.8f) {
            cardWait_ = 0;
            card->onPointerClick({});
            ++cards;
        }
    }
    // A jump under way: count it once.
    const bool jumping = JumpSystem::instance && JumpSystem::instance->isJumpSystem;
    if (jumping && !jumping_) ++jumps;
    jumping_ = jumping;
    // The sector loop: an open warp device, a collection sector whose guards are down, the
    // space walk. The bot flies it through the player's inputs.
    const bool guardsDown = EnemyManger::instance && EnemyManger::instance->leaveEmeny <= 0;
    const bool loop = EntityConstant::instance->jumpSystem->activeSelf() || jumping ||
                      gm.nowGameSance != GameSance::SkySpace ||
                      (waves.maveinfo.maveType == MaveType::Special && guardsDown && anySignalOut());
    bot_->setEnabled(loop);
    if (loop || gm.isStopGame) return;
    Entity* target = nearestEnemy();
    if (!target) return;
    const Vec3 to = target->position() - ship_->position();
    const float d = to.length();
    const Vec3 dir = d > 1e-4f ? to / d : Vec3{0, 1, 0};
    ship_->setEulerAngles({0, 0, sd::math::angleOf({dir.x, dir.y}) - 90.0f});
    const float want = d - 4.0f;
    const float move = std::clamp(want, -5.0f * dt, 5.0f * dt);
    ship_->setPosition(ship_->position() + dir * move);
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

bool ScriptedPilot::anySignalOut() const {
    for (Entity* e : scene_.findWithTag("signalPoint"))
        if (e->activeInHierarchy()) return true;
    return false;
}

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
    for (Entity* c : bulletHolder_->children())
        if (!c->activeSelf()) b = c;
    if (!b) b = &shipBulletTemplate().instantiate(scene_, bulletHolder_);
    b->setActive(true);
    b->getComponent<BulletManger>()->startThis(muzzle_ ? *muzzle_ : *ship_, {}, BulletType::player);
    ++shots;
}

}  // namespace sd::test
