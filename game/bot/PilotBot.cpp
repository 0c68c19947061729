#include "game/bot/PilotBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/FSMabstract.h"
#include "game/exploration/JumpSystem.h"
#include "game/flow/PoolManger.h"
#include "game/exploration/SigalPoint.h"
#include "game/exploration/SpaceMan.h"
#include "game/exploration/SpaceWalkButton.h"
#include "game/flow/EntityConstant.h"
#include "game/run/GameManger.h"
#include "game/hud/UIManger.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"

using sd::Entity;
using sd::InputInjector;
using sd::Vec2;
using sd::Vec3;

namespace {

Vec2 flat(Vec3 v) { return {v.x, v.y}; }

Vec2 unit(Vec2 v) {
    const float l = v.length();
    return l > 1e-5f ? v / l : Vec2{0, 0};
}

}  // namespace

void PilotBot::onDisable() {
    if (!handsOff) stick({0, 0});
}

void PilotBot::stick(Vec2 v) {
    // The stick is sent only when it moves (a held stick stays where it was).
    if ((v - stick_).length() < 1e-4f) return;
    stick_ = v;
    InputInjector::gamepadStick(v);
}

void PilotBot::fire(float dt) {
    if ((fireWait_ -= dt) > 0) return;
    fireWait_ = 0.25f;
    InputInjector::tapKey(sd::Key::J);
    ++shotsFired;
}

void PilotBot::update() {
    if (handsOff) return;
    const float dt = sd::Time::deltaTime();
    GameManger* gm = GameManger::instance;
    PlayerManger* pm = PlayerManger::instance;
    if (!gm || !pm || !pm->player) return;
    if (takeCard(dt)) return;
    if (gm->isDead) {
        stick({0, 0});
        return;
    }
    if (gm->nowGameSance == GameSance::PlayerSpace) {
        walk();
        return;
    }
    if (gm->isStopGame || (JumpSystem::instance && JumpSystem::instance->isJumpSystem)) {
        stick({0, 0});
        return;
    }
    if (SpaceWalkButton::canWalk()) {
        stick({0, 0});
        if ((walkKeyWait_ -= dt) <= 0) {
            walkKeyWait_ = 0.5f;
            InputInjector::tapKey(sd::Key::E);
            ++walksStarted;
        }
        return;
    }
    fly(dt);
}

bool PilotBot::takeCard(float dt) {
    UIManger* hud = UIManger::instance;
    if (!hud || !hud->buffViewOpen() || hud->isClickBuffCard || !hud->buffCard1 ||
        !hud->buffCard1->activeInHierarchy()) {
        cardWait_ = 0;
        return false;
    }
    stick({0, 0});
    // A player reads the cards for a moment, then taps the first.
    if ((cardWait_ += dt) < 0.8f) return true;
    cardWait_ = 0;
    if (const auto* rt = sd::ui::RectTransform::of(*hud->buffCard1)) {
        const auto c = rt->worldCorners();
        InputInjector::tap(1, (c[0] + c[2]) * 0.5f);
        ++cardsTaken;
    }
    return true;
}

void PilotBot::walk() {
    SpaceMan* man = SpaceMan::instance;
    PlayerManger* pm = PlayerManger::instance;
    if (!man || !man->entity().activeInHierarchy()) {
        stick({0, 0});
        return;
    }
    const Vec3 at = man->entity().position();
    Vec3 target = at;
    if (man->getSignalItem) {
        // Home. The hatch is a trigger at the ship's tail: come round the hull to below it and
        // then up into it. The hull is anywhere else: straight at the ship.
        const Vec3 ship = pm->player->position();
        Entity* hatch = pm->player->findChild(SpaceMan::kHatch);
        if (options.deliverByHatch && hatch) {
            const Vec3 h = hatch->position();
            const Vec3 below{h.x, h.y - 1.0f, 0};
            const float side = at.x < ship.x ? -1.0f : 1.0f;
            if (Vec3::distance(at, below) < 0.3f) hatchRun_ = true;
            if (hatchRun_)
                target = h;  // straight up into the hatch
            else if (at.y > h.y - 0.5f)
                target = {ship.x + side * 1.4f, h.y - 1.0f, 0};  // round the hull
            else
                target = below;
        } else {
            target = ship;
        }
    } else if (man->signalItem) {
        hatchRun_ = false;
        target = man->signalItem->position();
    }
    const Vec2 to = flat(target - at);
    const float d = to.length();
    // The astronaut drifts on along the last heading: steer with a softer stick up close.
    const float push = d > 1.5f ? 1.0f : std::max(0.25f, d / 1.5f);
    Vec2 s = unit(to) * push;
    // Both axes must be off centre for the astronaut to move at all.
    if (std::fabs(s.x) < 0.06f) s.x = s.x < 0 ? -0.06f : 0.06f;
    if (std::fabs(s.y) < 0.06f) s.y = s.y < 0 ? -0.06f : 0.06f;
    stick(s);
}

void PilotBot::fly(float dt) {
    PlayerManger* pm = PlayerManger::instance;
    const Vec3 ship = pm->player->position();
    if (options.dodge && dodgeBullets(dt)) return;

    // An open warp device: clear what guards it, then fly in.
    EntityConstant* refs = EntityConstant::instance;
    if (refs && refs->jumpSystem && refs->jumpSystem->activeInHierarchy()) {
        const Vec3 warp = refs->jumpSystem->position();
        const float guard = JumpSystem::instance ? JumpSystem::instance->radius2 + 1.5f : 5.0f;
        if (Entity* e = nearestEnemy(warp, guard)) {
            fight(*e, dt);
            return;
        }
        // A device that refused the jump (an enemy was at hand) waits for the ship to leave
        // and come in again.
        const float d = Vec3::distance(warp, ship);
        if (warpBackOff_ > 0) {
            warpBackOff_ -= dt;
            flyTo(warp + Vec3{0, -5.0f, 0}, 0.0f);
            return;
        }
        if (d < 1.5f && (warpWait_ += dt) > 0.8f) {
            warpWait_ = 0;
            warpBackOff_ = 1.0f;
        }
        flyTo(warp, 0.0f);
        return;
    }
    warpWait_ = 0;

    // A collection sector: the guards first, then the scan, then wait for the collecting.
    EnemyMaveManger* waves = EnemyMaveManger::instance;
    SigalPoint* signal = SigalPoint::current();
    const bool collecting = waves && waves->maveinfo.maveType == MaveType::Special && signal &&
                            signal->entity().activeInHierarchy();
    if (collecting) {
        const Vec3 point = signal->entity().position();
        const int guards = EnemyManger::instance ? EnemyManger::instance->leaveEmeny : 0;
        if (guards > 0 && options.touchSignalEarly && !touchedSignalEarly) {
            flyTo(point, 0.0f);
            if (Vec3::distance(point, ship) < 0.8f) touchedSignalEarly = true;
            return;
        }
        if (guards <= 0 && !GameManger::instance->isSaoMiaoFinish) {
            flyTo(point, 0.0f);
            return;
        }
    }
    // Hurt: a hit-point drop close by first.
    PlayerManger* ship_ = PlayerManger::instance;
    if (ship_->HP < 0.6f * ship_->maxHP)
        if (Entity* drop = nearestDrop(ship, 10.0f)) {
            flyTo(drop->position(), 0.0f);
            return;
        }
    if (Entity* e = nearestEnemy(ship, 1e9f)) {
        fight(*e, dt);
        return;
    }
    stick({0, 0});
}

Entity* PilotBot::nearestDrop(Vec3 from, float within) const {
    Entity* best = nullptr;
    float bestD = within;
    if (Pool* p = PoolManger::find(PoolManger::templateOf(PoolType::HPdropObject)))
        for (Entity* e : p->queue) {
            if (!e->activeInHierarchy()) continue;
            const float d = Vec3::distance(e->position(), from);
            if (d < bestD) bestD = d, best = e;
        }
    return best;
}

bool PilotBot::dodgeBullets(float dt) {
    dashWait_ -= dt;
    if (dodgeFor_ > 0) {
        dodgeFor_ -= dt;
        stick(dodgeDir_);
        return true;
    }
    const Vec3 ship = PlayerManger::instance->player->position();
    for (Entity* b : entity().scene().findWithTag("bullet")) {
        auto* bm = b->getComponent<BulletManger>();
        if (!bm || !bm->inFlight()) continue;
        if (bm->bulletType != BulletType::emeny && bm->bulletType != BulletType::emeny_paotai) continue;
        const Vec2 rel = flat(ship - b->position());
        const float d = rel.length();
        if (d > 3.0f) continue;
        const Vec2 v = flat(bm->velocity);
        const float speed = v.length();
        if (speed < 1e-3f) continue;
        const Vec2 dir = v / speed;
        const float along = rel.x * dir.x + rel.y * dir.y;  // ahead of the bullet
        if (along <= 0) continue;
        const float miss = std::fabs(rel.x * dir.y - rel.y * dir.x);  // passing distance
        if (miss > 0.8f) continue;
        // Step aside, away from the line of fire.
        Vec2 side{-dir.y, dir.x};
        if (side.x * rel.x + side.y * rel.y < 0) side = side * -1.0f;
        dodgeDir_ = side;
        dodgeFor_ = 0.3f;
        ++dodges;
        if (d < 1.6f && dashWait_ <= 0) {
            dashWait_ = 1.2f;
            InputInjector::tapKey(sd::Key::K);
        }
        stick(dodgeDir_);
        return true;
    }
    return false;
}

void PilotBot::fight(Entity& enemy, float dt) {
    // Enemies aim where the ship is, not where it will be: a pilot who keeps circling at a
    // distance is hard to hit. Every shot is a quick turn of the nose to the enemy (the nose
    // follows the stick) and back to the circle.
    Entity& ship = *PlayerManger::instance->player;
    const Vec2 to = flat(enemy.position() - ship.position());
    const float d = to.length();
    const Vec2 dir = unit(to);
    if (aimFrames_ > 0) {
        stick(dir);
        if (--aimFrames_ == 1) {
            InputInjector::tapKey(sd::Key::J);
            ++shotsFired;
        }
        return;
    }
    const Vec2 tangent{-dir.y * orbitSign_, dir.x * orbitSign_};
    const float radial = std::clamp((d - options.standoff) / 2.0f, -1.0f, 1.0f);
    // Caught in a crowd (a sector just begun round the ship): away from the crowd first.
    Vec2 away{};
    int near = 0;
    for (Entity* e : entity().scene().findWithTag("emeny")) {
        if (!e->activeInHierarchy()) continue;
        const Vec2 off = flat(ship.position() - e->position());
        const float l = off.length();
        if (l > 9.0f || l < 1e-3f) continue;
        away = away + off / (l * l);
        ++near;
    }
    Vec2 want = tangent + dir * radial;
    if (near >= 3) want = unit(away) * 2.0f + tangent * 0.5f;
    stick(unit(want));
    if ((fireWait_ -= dt) <= 0 && d < 8.5f) {
        fireWait_ = 0.3f;
        aimFrames_ = 3;
    }
}

void PilotBot::flyTo(Vec3 at, float slowWithin) {
    const Vec2 to = flat(at - PlayerManger::instance->player->position());
    const float d = to.length();
    float push = 1.0f;
    if (slowWithin > 0 && d < slowWithin) push = std::max(0.15f, d / slowWithin);
    Vec2 s = unit(to) * push;
    // The ship turns only while both axes are off centre.
    if (std::fabs(s.x) < 0.06f) s.x = s.x < 0 ? -0.06f : 0.06f;
    if (std::fabs(s.y) < 0.06f) s.y = s.y < 0 ? -0.06f : 0.06f;
    stick(s);
}

Entity* PilotBot::nearestEnemy(Vec3 from, float within) const {
    Entity* best = nullptr;
    float bestD = within;
    for (Entity* e : entity().scene().findWithTag("emeny")) {
        if (!e->activeInHierarchy()) continue;
        auto* fsm = e->getComponent<FSMabstract>();
        if (!fsm || fsm->isDying()) continue;
        const float d = Vec3::distance(e->position(), from);
        if (d < bestD) bestD = d, best = e;
    }
    return best;
}
