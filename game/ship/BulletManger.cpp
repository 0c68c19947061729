#include "game/ship/BulletManger.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "game/flow/RunState.h"
#include "game/profile/GameData.h"
#include "game/ship/AudioManger.h"
#include "game/ship/AutoTrackBullet.h"
#include "game/ship/BulletHitReceiver.h"
#include "game/ship/PlayerManger.h"

using sd::Entity;
using sd::Vec3;

void BulletManger::awake() {
    for (const BulletTypeSprite& s : bulletTypeSprites) {
        statesDic[s.bulletType] = s;
        bullTypeDic[s.bulletType] = s.sprite;
        bullOffSetDic[s.bulletType] = s.createOffset;
    }
}

const BulletTypeSprite& BulletManger::settings(BulletType kind) const {
    auto it = statesDic.find(kind);
    if (it != statesDic.end()) return it->second;
    return fallback_;
}

float BulletManger::shipSpeed() const {
    return PlayerManger::instance ? PlayerManger::instance->nowspeed : 0.0f;
}

// ---------------------------------------------------------------- starts

void BulletManger::beginFlight(Entity& muzzle, BulletType kind) {
    isCloseActack = false;
    initScale = entity().localScale();
    bulletType = kind;
    inFlight_ = true;
    const bool enemySide = settings(kind).side == BulletSide::enemy;
    const int layer = enemySide ? emenyBulletLayer : playerBulletLayer;
    if (layer >= 0) entity().setLayer(layer);
    entity().setEulerAngles(muzzle.eulerAngles());
    // The end is tied to this flight: a hit ends the flight and cancels it, so it can never
    // reach the bullet's next flight.
    invoke(
        "Desctity", settings(kind).destoryTime, [this] { Desctity(); },
        sd::InvokeScope::Activation);
    entity().setLocalScale(initScale * settings(kind).zoomSize);
}

void BulletManger::startThis(Entity& muzzle, BulletType kind) {
    startThis(muzzle, Vec3{}, kind);
}

void BulletManger::startThis(Entity& muzzle, Vec3 offset, BulletType kind) {
    beginFlight(muzzle, kind);
    entity().setPosition(muzzle.position());
    const BulletTypeSprite& s = settings(kind);
    const Vec3 up = muzzle.up();
    // The kind's row decides: an enemy's bullet may take the ship's speed into its own too.
    const float runSpeed = s.addsShipSpeed ? s.runSpeed + shipSpeed() : s.runSpeed;
    switch (s.flight) {
        case BulletFlight::muzzlePlusOffset:
            velocity = (up + offset) * runSpeed;
            break;
        case BulletFlight::muzzleTimesOffsetX:
            velocity = up * (runSpeed * offset.x);
            break;
        case BulletFlight::muzzle:
            velocity = up * runSpeed;
            break;
    }
    setLook(s.sprite);
}

void BulletManger::startThis(Entity& muzzle, BulletType kind, Vec3 /*offset*/) {
    beginFlight(muzzle, kind);
    const BulletTypeSprite& s = settings(kind);
    entity().setPosition(muzzle.position() + s.createOffset);
    velocity = Vec3::up() * s.runSpeed;
    setLook(s.sprite);
}

void BulletManger::setLook(const sd::Sprite& sprite) {
    if (auto* r = entity().getComponent<sd::SpriteRenderer>()) r->setSprite(sprite);
    if (shadowSprite) shadowSprite->setSprite(sprite);
}

// ---------------------------------------------------------------- ends

void BulletManger::Desctity() {
    entity().setActive(false);  // onDisable restores the scale
}

void BulletManger::onDisable() {
    // Every end of a flight (lifetime, hit, patch, a cleared pool) gives the scale back, so a
    // kind that zooms never grows from one flight to the next.
    if (!inFlight_) return;
    inFlight_ = false;
    entity().setLocalScale(initScale);
}

void BulletManger::Rote() {
    const float spin = settings(bulletType).roteSpeed;
    if (spin != 0) entity().rotate(spin * sd::Time::deltaTime());
}

// ---------------------------------------------------------------- flight

void BulletManger::update() {
    if (RunState::held()) return;
    const float dt = sd::Time::deltaTime();

    const float v = velocity.length();
    if (v > 1e-5f) velocity -= velocity / v * (drag * dt);

    if (!isCloseActack && settings(bulletType).aims) {
        const std::vector<Entity*> enemies = AutoTrackBullet::instance
                                                 ? AutoTrackBullet::instance->isExistTrackEmeny()
                                                 : std::vector<Entity*>{};
        if (!enemies.empty() && PlayerManger::instance) {
            // Steer: the right-hand axis along the line from the ship to the first enemy,
            // advancing at the kind's own speed.
            if (autoActackSprite)
                if (auto* r = entity().getComponent<sd::SpriteRenderer>())
                    r->setSprite(autoActackSprite);
            const Vec3 dir =
                enemies.front()->position() - PlayerManger::instance->player->position();
            const float angle = std::atan2(dir.y, dir.x) * sd::math::kRadToDeg;
            entity().setEulerAngles({0, 0, angle});
            entity().translate({settings(bulletType).runSpeed * dt, 0, 0}, sd::Space::Self);
            sd::Log::write("进行自动瞄准");
            return;
        }
        isCloseActack = true;  // flies straight for the rest of this flight
    }
    entity().setPosition(entity().position() + velocity * dt);
}

// ---------------------------------------------------------------- contacts

void BulletManger::onTriggerEnter(sd::Collider& other) {
    triggerEnter(other.entity());
}
void BulletManger::onCollisionEnter(const sd::Collision& c) {
    collisionEnter(*c.entity);
}

void BulletManger::triggerEnter(Entity& other) {
    if (!entity().activeSelf()) return;  // the flight ended earlier in this step
    if (other.compareTag("emeny") && settings(bulletType).side == BulletSide::ship) {
        entity().setActive(false);
        const int att = PlayerManger::instance ? PlayerManger::instance->aggress : 1;
        sd::Log::write("当前的伤害", att);
        if (AudioManger::instance) AudioManger::instance->playHit();
        if (auto* enemy = other.getComponent<BulletHitReceiver>())
            enemy->takeBulletHit(entity(), att);
        return;
    }
    if (other.compareTag("Player")) {
        entity().setActive(false);
        // During the tutorial an enemy bullet only vanishes.
        if (GameData::Instance().isEndHelp && PlayerManger::instance)
            PlayerManger::instance->redureHP(1, kind().hurt);
        return;
    }
    if (other.compareTag("patch")) entity().setActive(false);
}

void BulletManger::collisionEnter(Entity& other) {
    if (entity().activeSelf() && other.compareTag("emeny")) entity().setActive(false);
}
