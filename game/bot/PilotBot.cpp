#include "game/bot/PilotBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/BoomItem.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FSM.h"
#include "game/enemies/FSMabstract.h"
#include "game/enemies/FlashAtt.h"
#include "game/enemies/FlashFSM.h"
#include "game/exploration/JumpSystem.h"
#include "game/flow/PoolManger.h"
#include "game/exploration/SigalPoint.h"
#include "game/exploration/SpaceMan.h"
#include "game/exploration/SpaceWalkButton.h"
#include "game/flow/EntityConstant.h"
#include "game/run/GameManger.h"
#include "game/hud/UIManger.h"
#include "game/ship/BulletManger.h"
#include "game/upgrades/Buff.h"
#include "game/upgrades/BuffCard.h"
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
    const InputInjector::Automated mine;
    if (!handsOff) stick({0, 0});
}

void PilotBot::stick(Vec2 v) {
    if (planning_) {
        plan_ = v;
        return;
    }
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
    const InputInjector::Automated mine;  // what it sends is told apart from the player's
    const float dt = sd::Time::deltaTime();
    ignoredFor_ -= dt;
    GameManger* gm = GameManger::instance;
    PlayerManger* pm = PlayerManger::instance;
    if (!gm || !pm || !pm->player) return;
    if (takeCard(dt)) return;
    if (tutorial_.screens(dt)) {
        stick({0, 0});
        return;
    }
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
    // The walk leaves the ship parked: only with no enemy close (one is fought first).
    if (SpaceWalkButton::canWalk() && !nearestEnemy(pm->player->position(), kWalkSafeDistance)) {
        stick({0, 0});
        if ((walkKeyWait_ -= dt) <= 0) {
            walkKeyWait_ = 0.5f;
            InputInjector::tapKey(sd::Key::E);
            ++walksStarted;
        }
        return;
    }
    // The plan first (fight, fetch, warp), then the way that keeps clear of what flies at
    // the ship.
    const Vec3 at = pm->player->position();
    shipVelocity_ = dt > 0 && haveLast_ ? flat(at - lastShip_) / dt : Vec2{};
    lastShip_ = at;
    haveLast_ = true;
    planning_ = true;
    plan_ = stick_;
    fighting_ = false;
    toPoint_ = false;
    fly(dt);
    planning_ = false;
    if (gm->nowGameSance == GameSance::SkySpace) {
        if (!fighting_) plan_ = unit(plan_ + repel(nullptr)) * plan_.length();
        plan_ = steerAround(plan_);
    }
    stick(options.dodge ? keepClear(plan_, dt) : plan_);
}

bool PilotBot::takeCard(float dt) {
    UIManger* hud = UIManger::instance;
    if (!hud || !hud->buffViewOpen() || hud->isClickBuffCard || !hud->buffCard1 ||
        !hud->buffCard1->activeInHierarchy()) {
        cardWait_ = 0;
        return false;
    }
    stick({0, 0});
    // A player reads the cards for a moment, then taps the one that helps most now.
    if ((cardWait_ += dt) < 0.8f) return true;
    cardWait_ = 0;
    sd::Entity* pick = hud->buffCard1;
    if (hud->buffCard2 && hud->buffCard2->activeInHierarchy()) {
        const auto* a = hud->buffCard1->getComponent<BuffCard>();
        const auto* b = hud->buffCard2->getComponent<BuffCard>();
        // What the card offers is what its title reads (the card's buff, drawn as it opened).
        if (a && b && a->buff && b->buff && worth(b->buff->type()) > worth(a->buff->type()))
            pick = hud->buffCard2;
    }
    if (const auto* rt = sd::ui::RectTransform::of(*pick)) {
        const auto c = rt->worldCorners();
        InputInjector::tap(1, (c[0] + c[2]) * 0.5f);
        ++cardsTaken;
    }
    return true;
}

float PilotBot::worth(BuffType type) {
    // How much a buff helps this pilot stay alive now, in hit points or so: a heal is worth
    // what it gives back; a steady trickle of healing (each coin may heal) and a smaller hull
    // outlast any one heal at full health; a bigger ship is a bigger target; a weapon other
    // than the homing standard bullet is worth less to a pilot that aims with it; a buff that
    // is a switch is worth nothing the second time.
    const PlayerManger* pm = PlayerManger::instance;
    if (!pm) return 0.0f;
    const float missing = std::max(0.0f, pm->maxHP - pm->HP);
    const bool small = pm->initLocalScale.x < 0.9f;
    switch (type) {
        case BuffType::BloodReturn: return missing;
        case BuffType::BloodReturn5: return std::min(5.0f, missing);
        case BuffType::BloodReturn3: return std::min(3.0f, missing);
        case BuffType::LifeForLife: return pm->HP > 3 ? 2.0f : -5.0f;
        case BuffType::SuckBlood: return pm->isExistSuckBoold ? 0.2f : 3.5f;
        case BuffType::Small: return small ? 0.2f : 3.0f;
        case BuffType::NuclearExplosionBOOM: {
            // It clears the sector: in a collection sector that throws the signal coins away
            // (and leaves its guards uncounted); elsewhere it spares a hurt ship the fight.
            const EnemyMaveManger* waves = EnemyMaveManger::instance;
            if (waves && waves->maveinfo.maveType == MaveType::Special) return -2.0f;
            return 2.0f + 0.3f * missing;
        }
        case BuffType::Shield: return pm->isExistShield ? 0.3f : 1.5f;
        case BuffType::AddSpeed: return pm->initMaxSpped < 9.0f ? 2.0f : 0.0f;
        case BuffType::Gear: return pm->Gear && pm->Gear->activeSelf() ? 0.0f : 1.5f;
        case BuffType::DeathBlow: return 0.5f;
        case BuffType::Bank:
        case BuffType::AddHit: return 0.0f;
        case BuffType::Big: return small ? -1.0f : -4.0f;
        case BuffType::Gun_sandan:
        case BuffType::Gun_chongfeng:
        case BuffType::Gun_WeiDan:
        case BuffType::Gun_Rifle:
        case BuffType::Gun_bobo:
        case BuffType::Gun_Weapon_big: return -1.0f;
    }
    return 0.0f;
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
    } else if (const sd::Entity* signal = man->signalItem.get()) {
        hatchRun_ = false;
        target = signal->position();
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
    // A collection sector: the guards first, then the scan, then wait for the collecting; its
    // signal is fetched before any warp (the kills can open one early), for its signal coins.
    SigalPoint* signal = SigalPoint::current();
    const int guardsLeft = EnemyManger::instance ? EnemyManger::instance->leaveEmeny : 0;
    // (A warp opened while guards are still counted came from a sector-clearing buff: the
    // guards are gone without counting, so the signal can no longer be scanned.)
    EntityConstant* refs = EntityConstant::instance;
    const bool warpOpen = refs && refs->jumpSystem && refs->jumpSystem->activeInHierarchy();
    const bool collecting = this->collecting() && !(warpOpen && guardsLeft > 0 && !TutorialPilot::tutorial());
    // An open warp device: clear what guards it, then fly in. (A collection that has stood
    // still for a long while is given up for it.)
    collectStall_ = collecting && warpOpen ? collectStall_ + dt : 0.0f;
    if (warpOpen && (!collecting || collectStall_ > kCollectPatience)) {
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

    if (collecting) {
        const Vec3 point = signal->entity().position();
        const int guards = guardsLeft;
        if (guards > 0 && options.touchSignalEarly && !touchedSignalEarly) {
            flyTo(point, 0.0f);
            if (Vec3::distance(point, ship) < 0.8f) touchedSignalEarly = true;
            return;
        }
        // (An enemy the guard count leaves out may still be there: cleared first.)
        if (guards <= 0 && !GameManger::instance->isSaoMiaoFinish) {
            // (An enemy the guard count leaves out may sleep beside the point: the ship goes
            // in past it rather than keeping out of its sight; if the scan still has not
            // started after a while, what is left by the point is cleared first.)
            pointWait_ += dt;
            if (pointWait_ > kPointPatience)
                if (Entity* e = nearestEnemy(point, kPointGuard)) {
                    fight(*e, dt);
                    return;
                }
            toPoint_ = true;
            flyTo(point, 0.0f);
            return;
        }
        pointWait_ = 0;
        // Scanned but not yet collected (the collecting stops when the ship leaves): back to
        // the point once nothing is close enough to fight.
        if (guards <= 0 && !pm->bringSignal && !nearestEnemy(ship, kAimRange)) {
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
    if (Entity* e = chooseTarget()) {
        fight(*e, dt);
        return;
    }
    // Nothing to fight: where the tutorial leads, else wait for the next wave.
    if (auto to = tutorial_.lead()) {
        flyTo(*to, 0.0f);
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

float PilotBot::topSpeed() {
    const PlayerManger* pm = PlayerManger::instance;
    return pm && pm->initMaxSpped > 0 ? std::min(pm->initMaxSpped, 9.0f) * (kTopSpeed / 7.0f) : kTopSpeed;
}

std::vector<PilotBot::Threat> PilotBot::threats() const {
    // Enemy bullets on their way, and enemy bodies close by (a ram hurts too).
    std::vector<Threat> out;
    const Vec2 ship = flat(PlayerManger::instance->player->position());
    for (Entity* b : entity().scene().findWithTag("bullet")) {
        if (!b->activeInHierarchy()) continue;
        auto* bm = b->getComponent<BulletManger>();
        if (!bm || !bm->inFlight()) continue;
        if (bm->kind().side != BulletSide::enemy) continue;
        const Vec2 p = flat(b->position());
        const Vec2 v = flat(bm->velocity);
        // (Enemy bullets take the ship's own speed into theirs: a fast ship meets fast ones,
        // so they are watched from well out. One flying away is no threat.)
        const Vec2 to = ship - p;
        if (to.length() > kBulletWatch || (to.x * v.x + to.y * v.y) < 0) continue;
        out.push_back({p, v, kBulletReach + shipRadius()});
    }
    // An armed bomb's blast, from now to its end (the blast comes within a second or so).
    for (BoomItem* bomb : bombs())
        if (bomb->entity().activeInHierarchy() && (bomb->armed() || bomb->isBoom) && !bomb->isSuo) {
            const Vec2 p = flat(bomb->entity().position());
            if ((p - ship).length() < 10.0f) out.push_back({p, {}, bomb->tuning().blastRadius + shipRadius()});
        }
    for (Entity* e : liveEnemies()) {
        const Vec2 p = flat(e->position());
        const float d = (p - ship).length();
        // A flash enemy winding up (its trail shows) dashes along its facing: a fast threat
        // from the end of the wind-up to the end of the dash.
        if (auto* flash = e->getComponent<FlashFSM>(); flash && d < 9.0f &&
                                                        flash->stateType == StateType::Att) {
            if (auto it = flash->states.find(StateType::Att); it != flash->states.end()) {
                const auto& dash = static_cast<const FlashAtt&>(*it->second);
                const float a = e->eulerAngles().z * sd::math::kDegToRad;
                const Vec2 facing{-std::sin(a), std::cos(a)};
                const float start = std::max(0.0f, dash.delayTime - dash.nowTime);
                const float end = std::max(0.0f, dash.attTime - dash.nowTime);
                if (end > 0)
                    out.push_back({p, facing * flash->flashSpeed, kBodyReach + shipRadius(), start, end});
                continue;
            }
        }
        if (d < 4.0f) out.push_back({p, {}, kBodyReach + shipRadius()});
    }
    return out;
}

float PilotBot::clearance(Vec2 stickDir, const std::vector<Threat>& near,
                          const std::vector<Obstacle>& blocks) const {
    // The ship's own movement rule (each axis of the velocity moves toward stick × top speed by
    // at most the acceleration a step), flown ahead against straight-flying threats. Flying
    // into something solid stops it there: a way that runs into a patch leaves no room.
    Vec2 pos = flat(PlayerManger::instance->player->position());
    Vec2 vel = shipVelocity_;
    const Vec2 target = stickDir * topSpeed();
    const float own = shipRadius();
    float worst = 1e9f;
    constexpr float step = 0.05f;
    for (float t = step; t <= kLookAhead + 1e-4f; t += step) {
        auto approach = [&](float& v, float goal) {
            const float dv = std::clamp(goal - v, -kAcceleration * step, kAcceleration * step);
            v += dv;
        };
        approach(vel.x, target.x);
        approach(vel.y, target.y);
        const Vec2 next = pos + vel * step;
        bool bumped = false;
        for (const Obstacle& o : blocks)
            if ((next - o.at).length() < o.radius + own) bumped = true;
        if (bumped)
            vel = {0, 0};
        else
            pos = next;
        for (const Threat& th : near) {
            const float moving = std::clamp(t, th.from, th.until) - th.from;
            const float gap = (th.at + th.velocity * moving - pos).length() - th.reach;
            // Later dangers count for less: there is time to see them again.
            worst = std::min(worst, gap + t * 0.6f);
        }
    }
    return worst;
}

Vec2 PilotBot::keepClear(Vec2 want, float dt) {
    dashWait_ -= dt;
    const auto near = threats();
    if (near.empty()) return want;
    const auto blocks = obstacles();
    const float planned = clearance(want, near, blocks);
    if (planned > kSafeGap) return want;
    // Try the stick all round (and let go of it) for the way with the most room, preferring
    // what is closest to the plan.
    Vec2 best = want;
    float bestScore = std::min(planned, kSafeGap) * 4.0f;
    // (Half a stick too: a slower ship turns sooner and meets slower bullets.)
    for (int i = 0; i <= 32; ++i) {
        Vec2 dir{};
        if (i < 32) {
            const float a = static_cast<float>(i % 16) * (2.0f * 3.14159265f / 16.0f);
            dir = Vec2{std::cos(a), std::sin(a)} * (i < 16 ? 1.0f : 0.5f);
        }
        const float room = clearance(dir, near, blocks);
        const float along = want.length() > 1e-4f ? (dir.x * want.x + dir.y * want.y) / want.length() : 0.0f;
        const float score = std::min(room, kSafeGap) * 4.0f + along * 0.3f;
        if (score > bestScore) bestScore = score, best = dir;
    }
    if (best.x != want.x || best.y != want.y) ++dodges;
    // Nothing leaves enough room: the dash (top speed up for a moment) along the best way.
    if (clearance(best, near, blocks) < 0.0f && dashWait_ <= 0) {
        dashWait_ = 1.2f;
        InputInjector::tapKey(sd::Key::K);
    }
    return best;
}

bool PilotBot::awake(const Entity& enemy) {
    // What a player reads off the screen: an enemy that has turned to follow the ship (the
    // standard and flash kinds), or for the others, one the ship has come close to.
    if (const auto* fsm = enemy.getComponent<FSM>()) return fsm->nowStateType != StateType::Search;
    if (const auto* flash = enemy.getComponent<FlashFSM>()) return flash->stateType != StateType::Search;
    const auto* base = enemy.getComponent<FSMabstract>();
    const float range = base && base->attribute ? base->attribute->rangeOffset : 9.0f;
    const Entity* ship = PlayerManger::instance ? PlayerManger::instance->player : nullptr;
    return ship && Vec3::distance(enemy.position(), ship->position()) < range + 1.0f;
}

float PilotBot::sightOf(const Entity& enemy) {
    const auto* base = enemy.getComponent<FSMabstract>();
    return base && base->attribute ? base->attribute->rangeOffset : 9.0f;
}

Entity* PilotBot::chooseTarget() const {
    // Awake enemies are firing: the nearest of them first. Otherwise the sleeping one that
    // can be shot from outside its sight with the fewest others near that spot.
    const Vec3 ship = PlayerManger::instance->player->position();
    Entity* best = nullptr;
    float bestScore = 1e9f;
    const auto enemies = liveEnemies();
    for (Entity* e : enemies) {
        if (given(*e) && enemies.size() > 1) continue;
        const float d = Vec3::distance(e->position(), ship);
        float score = d;
        if (!awake(*e)) {
            score += 100.0f;
            for (Entity* o : enemies)
                if (o != e && !awake(*o) && Vec3::distance(o->position(), e->position()) < 9.0f)
                    score += 6.0f;
        }
        if (score < bestScore) bestScore = score, best = e;
    }
    return best;
}

std::vector<Entity*> PilotBot::liveEnemies() const {
    std::vector<Entity*> out;
    for (Entity* e : entity().scene().findWithTag("emeny")) {
        if (!e->activeInHierarchy()) continue;
        auto* fsm = e->getComponent<FSMabstract>();
        if (!fsm || fsm->isDying()) continue;
        out.push_back(e);
    }
    return out;
}

void PilotBot::fight(Entity& enemy, float dt) {
    fighting_ = true;
    // Enemies aim where the ship is, not where it will be: a pilot who keeps circling at a
    // distance is hard to hit. A sleeping enemy is shot from just outside its sight (the
    // ship's bullets home on what is within its aiming range), so it never fires back; an
    // awake one is circled at the edge of the aiming range. Every shot is a quick turn of the
    // nose to the enemy (the nose follows the stick) and back to the circle.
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
    // Shots that do not tell: a target whose hit points stay put through a while of firing
    // is closed in on (a sleeping one wakes and comes out); one that still does not give is
    // left alone for a while.
    const auto* base = enemy.getComponent<FSMabstract>();
    const int hp = base && base->attribute ? base->attribute->HP : 0;
    if (stuckTarget_.get() != &enemy || hp != stuckHP_) {
        stuckTarget_ = sd::EntityRef(&enemy);
        stuckHP_ = hp;
        stuckFor_ = 0;
    } else if (d < kAimRange) {
        stuckFor_ += dt;
    }
    if (stuckFor_ > kStuckGiveUp) {
        ignored_ = sd::EntityRef(&enemy);
        ignoredFor_ = 30.0f;
    }
    const bool pressIn = stuckFor_ > kStuckPressIn;
    const bool targetAwake = awake(enemy) || pressIn;
    // (An enemy that sees further than the ship's bullets home is fought like an awake one.)
    const float outside = sightOf(enemy) + 1.5f;
    const float standoff = pressIn ? 3.5f
                           : targetAwake || outside > kAimRange - 0.4f ? options.standoff
                                                                        : outside;
    const Vec2 tangent{-dir.y * orbitSign_, dir.x * orbitSign_};
    // The ship gains and loses speed slowly: close in no faster than it can stop at the
    // standoff (v = sqrt(2 a s), with a little less than the ship's braking).
    const float gap = d - standoff;
    const float radial =
        std::clamp(std::copysign(std::sqrt(2.0f * kBraking * std::fabs(gap)), gap) / topSpeed(),
                   -1.0f, 1.0f);
    // (The others are kept off by repel, which every plan goes through.)
    Vec2 want = (targetAwake ? tangent : tangent * 0.35f) + dir * radial + repel(&enemy);
    stick(unit(want));
    if ((fireWait_ -= dt) <= 0 && d < kAimRange) {
        fireWait_ = 0.15f;
        // The homing bullet flies along the line from the ship to the enemy, from the nose:
        // a nose on that line (toward the enemy or away from it) needs no turn, so a ship
        // backing off fires as it goes. Otherwise the nose is turned for the shot, but not
        // with a gunner close (the turn would be a step toward it; a flash enemy comes on
        // anyway and is better shot down).
        const float a = ship.eulerAngles().z * sd::math::kDegToRad;
        const Vec2 nose{-std::sin(a), std::cos(a)};
        const float across = std::fabs(nose.x * dir.y - nose.y * dir.x);
        const bool homing = PlayerManger::instance->playerBulletType == BulletType::player;
        if (homing && across < 0.35f) {
            InputInjector::tapKey(sd::Key::J);
            ++shotsFired;
        } else if (d > kCloseTurn || !targetAwake || enemy.getComponent<FlashFSM>()) {
            aimFrames_ = 3;
        }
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

Entity* PilotBot::nearestEnemy(Vec3 from, float within, bool skipGiven) const {
    Entity* best = nullptr;
    float bestD = within;
    for (Entity* e : entity().scene().findWithTag("emeny")) {
        if (!e->activeInHierarchy() || (skipGiven && given(*e))) continue;
        auto* fsm = e->getComponent<FSMabstract>();
        if (!fsm || fsm->isDying()) continue;
        const float d = Vec3::distance(e->position(), from);
        if (d < bestD) bestD = d, best = e;
    }
    return best;
}

float PilotBot::shipRadius() {
    const PlayerManger* pm = PlayerManger::instance;
    const float scale = pm && pm->player ? std::fabs(pm->player->localScale().x) : 1.0f;
    return kShipRadius * (scale > 0 ? scale : 1.0f);
}

bool PilotBot::collecting() const {
    const EnemyMaveManger* waves = EnemyMaveManger::instance;
    const SigalPoint* signal = SigalPoint::current();
    return ((waves && waves->maveinfo.maveType == MaveType::Special) || TutorialPilot::tutorial()) &&
           signal && signal->entity().activeInHierarchy();
}

std::vector<PilotBot::Obstacle> PilotBot::obstacles() const {
    // What is solid close by: patches and meteorites, as circles round their shapes' boxes.
    // A signal point left over from an earlier collection is kept off too: its scan would slow
    // the ship and its walk would leave the ship parked among the enemies.
    std::vector<Obstacle> out;
    const Vec2 ship = flat(PlayerManger::instance->player->position());
    auto add = [&](const Entity& e, float extra) {
        const auto* c = e.getComponent<sd::Collider>();
        if (!c || !c->enabled()) return;
        const sd::Bounds b = c->bounds();
        const Vec2 size = b.size();
        const float r = 0.5f * std::max(size.x, size.y) + extra;
        if (r <= 0 || (b.center() - ship).length() > 10.0f + r) return;
        out.push_back({b.center(), r});
    };
    for (const char* tag : {"patch", "yunshi"})
        for (Entity* e : entity().scene().findWithTag(tag))
            if (e->activeInHierarchy()) add(*e, 0.0f);
    if (const SigalPoint* signal = SigalPoint::current();
        signal && signal->entity().activeInHierarchy() && !collecting())
        add(signal->entity(), 0.6f);
    // A bomb lying in the field is armed by a touch: kept off.
    for (BoomItem* bomb : bombs())
        if (bomb->entity().activeInHierarchy() && !bomb->armed() && !bomb->isBoom) add(bomb->entity(), 0.5f);
    return out;
}

const std::vector<BoomItem*>& PilotBot::bombs() const {
    // The field's bombs are scene pieces: found once.
    if (!bombsFound_) {
        bombsFound_ = true;
        bombs_ = entity().scene().findComponents<BoomItem>(true);
    }
    return bombs_;
}

Vec2 PilotBot::steerAround(Vec2 want) const {
    // Heading for something solid close ahead: turn along its side instead (to the side the
    // stick already leans to), so the ship is not pinned against it.
    const float l = want.length();
    if (l < 1e-4f) return want;
    const Vec2 ship = flat(PlayerManger::instance->player->position());
    const float own = shipRadius();
    Vec2 out = want;
    for (const Obstacle& o : obstacles()) {
        const Vec2 off = ship - o.at;
        const float d = off.length();
        const float gap = d - o.radius - own;
        if (d < 1e-4f || gap > 1.8f) continue;
        const Vec2 away = off / d;
        const float into = -(out.x * away.x + out.y * away.y);
        if (into <= 0) continue;
        const Vec2 side{-away.y, away.x};
        const float sign = out.x * side.x + out.y * side.y >= 0 ? 1.0f : -1.0f;
        const float w = std::clamp((1.8f - gap) / 1.8f, 0.0f, 1.0f);
        out = out + away * (into * w) + side * (sign * into * w);
    }
    const float ol = out.length();
    return ol > 1e-4f ? out / ol * l : want;
}

Vec2 PilotBot::repel(const Entity* target) const {
    // Keep out of the sight of the sleeping enemies, out of a flash enemy's dash, off a dying
    // one (it fires until its explosion ends) and away from the awake ones: a shot from close
    // by comes too fast to dodge. Stronger the closer, and more so when hurt.
    // (The tutorial's enemies never fire.)
    if (TutorialPilot::tutorial()) return {};
    const PlayerManger* pm = PlayerManger::instance;
    const Vec2 ship = flat(pm->player->position());
    const float hurt = pm->maxHP > 0 && pm->HP < 0.5f * pm->maxHP ? 1.5f : 1.0f;
    Vec2 away{};
    for (Entity* e : entity().scene().findWithTag("emeny")) {
        if (e == target || !e->activeInHierarchy() || given(*e)) continue;
        const auto* fsm = e->getComponent<FSMabstract>();
        if (!fsm) continue;
        const Vec2 off = ship - flat(e->position());
        const float l = off.length();
        if (l < 1e-3f) continue;
        float keep = 0;
        if (fsm->isDying())
            keep = 5.0f;
        else if (!awake(*e) && toPoint_)
            continue;
        else if (e->getComponent<FlashFSM>())
            keep = awake(*e) ? 8.0f : sightOf(*e) + 1.0f;
        else
            keep = awake(*e) ? 7.5f : sightOf(*e) + 1.0f;
        if (l < keep) away = away + off / l * ((keep - l) / keep * 3.0f * hurt);
    }
    return away;
}

bool PilotBot::given(const Entity& enemy) const {
    return ignoredFor_ > 0 && ignored_.get() == &enemy;
}
