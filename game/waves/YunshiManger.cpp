#include "game/waves/YunshiManger.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/flow/RunState.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RandomUtils.h"

using sd::Entity;
using sd::Vec3;

void YunshiManger::awake() {
    runRote = {1, 0, 0};
}

void YunshiManger::onEnable() {
    // The timed removal belongs to this flight: a late call never ends the next one.
    invoke(
        "AutoDestroy", autoDestroyTime, [this] { AutoDestroy(); }, sd::InvokeScope::Activation);
    if (firstActivationDone_) return;
    firstActivationDone_ = true;
    const Vec3 s = entity().localScale();
    initLocalScale = {s.x, s.y};
    if (Entity* boom = entity().child(0)) boom->setActive(false);
    const int n = static_cast<int>(shapes.size() < 4 ? shapes.size() : 4);
    if (n > 0) {
        shapeIndex_ = sd::Random::range(0, n);
        sd::Log::write("生成的随机数为", shapes[static_cast<size_t>(shapeIndex_)].name);
        showShape(false, false);
    }
}

void YunshiManger::showShape(bool piece, bool lower) {
    auto* r = entity().getComponent<sd::SpriteRenderer>();
    if (!r || shapeIndex_ < 0) return;
    const auto i = static_cast<size_t>(shapeIndex_);
    if (piece && i < pieceShapes.size()) {
        r->setSprite(pieceShapes[i]);
        r->setFlipY(lower);
    } else if (i < shapes.size()) {
        r->setSprite(shapes[i]);
        r->setFlipY(false);
    }
}

void YunshiManger::OnEnter() {
    // Every flight starts whole: a reused meteorite does not keep the stop, the turn, the
    // capture or the shrunken scale of an earlier flight as a piece.
    isMove = true;
    runRote = {1, 0, 0};
    isCatch = false;
    star = {};
    fenlieNum = 2;
    entity().setLocalScale({restScale, restScale, restScale});
    showShape(false, false);
}

void YunshiManger::update() {
    if (RunState::held()) return;
    const float dt = sd::Time::deltaTime();
    if (isMove) {
        if (const Entity* centre = isCatch ? star.get() : nullptr) {
            // Turn about the star's centre, the meteorite's own heading turning with it.
            const float a = kOrbitSpeed * dt * sd::math::kDegToRad;
            const Vec3 c = centre->position();
            const Vec3 r = entity().position() - c;
            const float cs = std::cos(a), sn = std::sin(a);
            entity().setPosition(
                {c.x + r.x * cs - r.y * sn, c.y + r.x * sn + r.y * cs, entity().position().z});
            entity().rotate(kOrbitSpeed * dt);
        } else {
            entity().translate(runRote * (dt * runSpeed), sd::Space::World);
        }
    }
    entity().rotate(speed * dt);
}

void YunshiManger::CatchBy(Entity& s) {
    star = sd::EntityRef::forFlight(&s);
    isCatch = true;
}

void YunshiManger::BulletHit() {
    isMove = false;
    // The shake turns the body the ship bounces off: it is part of the run, drawn from the
    // gameplay stream (and so in the state hash with the rest of the meteorite).
    sd::Tweens::shakeRotation(entity(), {.duration = 0.3f,
                                         .strength = {2, 2, 1},
                                         .vibrato = 12,
                                         .randomness = 90,
                                         .fadeOut = false,
                                         .gameplay = true})
        .onComplete([this] {
            fenlieNum -= 1;
            RunState::events().publish(YunshiSplit{&entity(), fenlieNum});  // EnemyManger::fenlie
            entity().setActive(false);
        });
}

void YunshiManger::fl(int flg, int n) {
    if (HPDropPre * 100.0f > static_cast<float>(RandomUtils::random(0, 100)))
        PoolManger::Release(PoolType::HPdropObject, entity().position());
    fenlieNum = n;
    if (n <= 0) {
        // A fragment: it bursts at once, looking like the broken half it came from.
        const float f = restScale * kPieceScale * kPieceScale;
        entity().setLocalScale({f, f, 0});
        showShape(true, flg != 1);
        startRoutine(explode());
        return;
    }
    runRote.y += flg == 1 ? 0.6f : -0.6f;
    showShape(true, flg != 1);
    const Vec3 s = entity().localScale();
    entity().setLocalScale({kPieceScale * s.x, kPieceScale * s.y, 0});
}

sd::Routine YunshiManger::explode() {
    if (Entity* boom = entity().child(0)) boom->setActive(true);
    setEnabled(false);
    setColliderEnabled(false);
    co_await sd::seconds(0.2f);
    returnInit();
    entity().setActive(false);
}

void YunshiManger::returnInit() {
    fenlieNum = 2;
    setEnabled(true);
    setColliderEnabled(true);
    if (Entity* boom = entity().child(0)) boom->setActive(false);
    entity().setLocalScale({restScale, restScale, restScale});
}

void YunshiManger::AutoDestroy() {
    RunState::events().publish(YunshiGone{});  // the wave director's count
    entity().setActive(false);
}

void YunshiManger::onTriggerEnter(sd::Collider& other) {
    Entity& e = other.entity();
    if (e.compareTag("star"))
        CatchBy(e);
    else if (e.compareTag("bullet"))
        BulletHit();
}

void YunshiManger::setColliderEnabled(bool on) {
    if (auto* poly = entity().getComponent<sd::PolygonCollider>()) poly->setEnabled(on);
}
