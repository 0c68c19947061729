#include "game/exploration/SigalPoint.h"

#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/flow/RunState.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"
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
    std::erase(out_, this);
    out_.push_back(this);
    isMove = true;
    scanEnded_ = false;
    collectingUntil_ = 0;
    // A new collection sector scans its own signal: the last sector's scan does not carry over
    // (unless another point's scan is under way).
    if (!scanRunning()) {
        scanned_ = {};
        if (RunState* run = RunState::current()) run->isSaoMiaoFinish = false;
    }
    entity().setLocalScale(homeScale_);
    if (auto* c = entity().getComponent<sd::CircleCollider>()) {
        c->setRadius(homeRadius_);
        c->setOffset({0, 0});
    }
    if (glow)
        if (auto* r = glow->getComponent<sd::SpriteRenderer>()) r->setColor(sd::Color::white());
}

void SigalPoint::onDisable() { std::erase(out_, this); }

SigalPoint* SigalPoint::current() { return out_.empty() ? nullptr : out_.back(); }

void SigalPoint::noteScanEnded() {
    // The scan line has ended: the robot's collecting runs from now.
    const RunState* run = RunState::current();
    if (run && run->isSaoMiaoFinish && !scanEnded_ && scanned_ == sd::EntityRef(&entity())) {
        scanEnded_ = true;
        collectingUntil_ = sd::Time::timeAsDouble() + kCollectSeconds;
    }
}

void SigalPoint::update() {
    noteScanEnded();
    // It drifts with the run: a held run (cards, pause, a warp) holds it too.
    if (!isMove || RunState::held()) return;
    const float dt = sd::Time::deltaTime();
    entity().rotate(speed * dt);
    entity().translate(sd::Vec3{1, 0, 0} * (dt * runSpeed), sd::Space::World);
}

void SigalPoint::onTriggerEnter(sd::Collider& other) {
    if (other.entity().tag() != "Player") return;
    RunState* run = RunState::current();
    if (!run || run->nowGameSance != GameSance::SkySpace) return;
    if (run->isSaoMiaoFinish) {
        // The scan may have ended this very frame, before this point's update saw it.
        noteScanEnded();
        // Collecting again, but only a collecting that is not under way or done: each
        // collecting pays a signal coin, and bumping the point must not print them.
        const double now = sd::Time::timeAsDouble();
        const bool carried = PlayerManger::instance && PlayerManger::instance->bringSignal;
        if (carried || now < collectingUntil_) return;
        collectingUntil_ = now + kCollectSeconds;
        RunState::events().publish(CollectingResumed{sd::EntityRef(&entity())});
        return;
    }
    // A scan under way (on this point or another one): nothing more until its line ends.
    if (scanRunning()) return;
    if (EnemyManger::instance && EnemyManger::instance->leaveEmeny > 0) {
        RunState::events().publish(ScanRefused{EnemyManger::instance->leaveEmeny});
        return;
    }
    scanned_ = sd::EntityRef(&entity());
    stopMove();
    // The ship carries this sector's signal only once the collecting is done (a signal from
    // an earlier sector would show the walk button before it).
    if (PlayerManger::instance) PlayerManger::instance->bringSignal = false;
    if (AudioManger::instance) AudioManger::instance->playEffect(scanSound);
    RunState::events().publish(ScanRequested{sd::EntityRef(&entity())});
}

bool SigalPoint::scanRunning() {
    const Entity* e = scanned_.get();
    const RunState* run = RunState::current();
    return e && e->activeInHierarchy() && run && !run->isSaoMiaoFinish;
}

void SigalPoint::ChangeSpaceMan(const Entity* area) {
    if (Entity* parent = entity().parent(); parent && area) {
        const sd::Vec3 a = area->position();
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
