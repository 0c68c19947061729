#include "game/ship/BulletManger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "game/flow/GameManger.h"
#include "game/profile/GameData.h"
#include "game/ship/BulletHitReceiver.h"
#include "game/ship/PlayerManger.h"

using sd::Vec3;

void BulletManger::awake() {
    statesDic.clear();
    for (const auto& s : bulletTypeSprites) statesDic[s.bulletType] = s;
}

void BulletManger::startThis(sd::Entity& muzzle, Vec3 offset, BulletType type) {
    bulletType = type;
    initScale = entity().localScale();
    entity().setPosition(muzzle.position());
    entity().setEulerAngles(muzzle.eulerAngles());
    BulletTypeSprite kind;
    if (auto it = statesDic.find(type); it != statesDic.end()) kind = it->second;
    // The lifetime belongs to this flight: a late call never ends the next one.
    invoke(
        "Desctity", kind.destoryTime, [this] { Desctity(); }, sd::InvokeScope::Activation);
    entity().setLocalScale(initScale * kind.zoomSize);
    const Vec3 up = muzzle.up();
    const float shipSpeed = PlayerManger::instance ? PlayerManger::instance->nowspeed : 0.0f;
    switch (type) {
        case BulletType::player:
        case BulletType::emeny:
        case BulletType::player_sandan:
        case BulletType::player_big:
            velocity = (up + offset) * (kind.runSpeed + shipSpeed);
            break;
        case BulletType::player_weidan:
            velocity = up * kind.runSpeed * offset.x;
            break;
        default:
            velocity = up * kind.runSpeed;
            break;
    }
    if (kind.sprite) {
        if (auto* r = entity().getComponent<sd::SpriteRenderer>()) r->setSprite(kind.sprite);
        if (shadowSprite) shadowSprite->setSprite(kind.sprite);
    }
}

void BulletManger::update() {
    if (GameManger::instance && GameManger::instance->isStopGame) return;
    const float dt = sd::Time::deltaTime();
    const float speed = velocity.length();
    if (speed > 1e-5f) velocity -= velocity / speed * drag * dt;
    entity().translate(velocity * dt, sd::Space::World);
}

void BulletManger::Desctity() {
    entity().setActive(false);
    entity().setLocalScale(initScale);
}

void BulletManger::endFlight() {
    // A hit ends the flight like the lifetime does, so the next flight starts at rest scale.
    Desctity();
}

void BulletManger::onTriggerEnter(sd::Collider& other) {
    sd::Entity& e = other.entity();
    if (e.compareTag("emeny") && bulletType != BulletType::emeny) {
        endFlight();
        const int att = PlayerManger::instance ? PlayerManger::instance->aggress : 1;
        sd::Log::write("当前的伤害", att);
        if (auto* enemy = e.getComponent<BulletHitReceiver>()) enemy->takeBulletHit(entity(), att);
    } else if (e.compareTag("Player")) {
        endFlight();
        if (GameData::Instance().isEndHelp && PlayerManger::instance)
            PlayerManger::instance->redureHP(1);
    } else if (e.compareTag("patch")) {
        endFlight();
    }
}

void BulletManger::onCollisionEnter(const sd::Collision& collision) {
    if (collision.entity && collision.entity->compareTag("emeny")) endFlight();
}
