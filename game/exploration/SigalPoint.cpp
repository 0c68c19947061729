#include "game/exploration/SigalPoint.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManger.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/ship/AudioManger.h"
#include "game/waves/EnemyManger.h"

using sd::Entity;

SigalPoint* SigalPoint::instance = nullptr;

void SigalPoint::awake() {
    instance = this;
    homeScale_ = entity().localScale();
    homeLocal_ = entity().localPosition();
    homeParent_ = entity().parent();
    if (auto* c = entity().getComponent<sd::CircleCollider>()) homeRadius_ = c->radius();
}

void SigalPoint::onEnable() {
    // Handed out again by its pool (or back from a walk): drifting, at its flight size, with
    // its glow lit.
    instance = this;
    isMove = true;
    // A new collection sector scans its own signal: the last sector's scan does not carry over.
    if (GameManger::instance) GameManger::instance->isSaoMiaoFinish = false;
    entity().setLocalScale(homeScale_);
    if (auto* c = entity().getComponent<sd::CircleCollider>()) {
        c->setRadius(homeRadius_);
        c->setOffset({0, 0});
    }
    if (Entity* glow = entity().child(0))
        if (auto* r = glow->getComponent<sd::SpriteRenderer>()) r->setColor(sd::Color::white());
}

void SigalPoint::update() {
    if (!isMove) return;
    const float dt = sd::Time::deltaTime();
    entity().rotate(speed * dt);
    entity().translate(sd::Vec3{1, 0, 0} * (dt * runSpeed), sd::Space::World);
}

void SigalPoint::onTriggerEnter(sd::Collider& other) {
    if (other.entity().tag() != "Player") return;
    GameManger* gm = GameManger::instance;
    if (!gm || gm->nowGameSance != GameSance::SkySpace) return;
    AiRobot* robot = AiRobot::instance;
    if (gm->isSaoMiaoFinish) {
        if (robot) robot->CheckSignalAfter();
        return;
    }
    UIManger* hud = UIManger::instance;
    if (hud && hud->isScanLineing) return;
    if (EnemyManger::instance && EnemyManger::instance->leaveEmeny > 0) {
        if (robot) robot->CheckSignal_LeavelEmeny();
        return;
    }
    if (AudioManger::instance) AudioManger::instance->playEffect(scanSound);
    if (robot) {
        robot->StartScan();
        robot->lockSignPoint = &entity();
    }
    if (hud) hud->StartScanLine();
}

void SigalPoint::ChangeSpaceMan() {
    UIManger* hud = UIManger::instance;
    if (Entity* parent = entity().parent(); parent && hud && hud->spaceManScanceCollder) {
        const sd::Vec3 a = hud->spaceManScanceCollder->position();
        parent->setPosition({a.x + kWalkOffset.x, a.y + kWalkOffset.y, kWalkOffset.z});
    }
    sd::Tweens::scale(entity(), sd::Vec3{1, 1, 0}, 0.8f);
    if (auto* c = entity().getComponent<sd::CircleCollider>()) {
        c->setOffset({-0.009717626f, 0.002669681f});
        c->setRadius(kWalkRadius);
    }
}

void SigalPoint::returnHome() {
    if (!homeParent_) return;
    entity().setParent(homeParent_, false);
    entity().setLocalPosition(homeLocal_);
    entity().setActive(true);
}
