// The ship's weapons: the volley, the automatic routine and the fire-mode switch, all read
// from the weapon table. Part of PlayerManger (see PlayerManger.h); kept apart because it is
// its own concern.
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "game/flow/PoolManger.h"
#include "game/ship/AudioManger.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"

using sd::Vec3;

void PlayerManger::AttBullet() {
    const Weapon* weapon = tuning_.weapons.find(playerBulletType);
    if (!weapon) return;  // the enemies' kinds: nothing to fire
    if (!isAutoBullet || !weapon->autoInterval) {
        // By hand; and in automatic mode a weapon without an interval fires its one volley.
        volley(*weapon);
        return;
    }
    startAuto(autoFire(*weapon));
    if (!weapon->autoLog.empty()) sd::Log::write(weapon->autoLog);
}

void PlayerManger::openAutoBullet() {
    isAutoBullet = true;
    sd::Log::write("开始");
    AttBullet();
}

void PlayerManger::closeAutoBullet() {
    stopRoutine(attRoutine);
    attRoutine = {};
    isAutoBullet = false;
}

void PlayerManger::startAuto(sd::Routine routine) {
    // One automatic routine at a time: a new one (the J key in automatic mode, or switching
    // automatic fire on again) replaces the running one, so switching it off always stops it.
    stopRoutine(attRoutine);
    attRoutine = startRoutine(std::move(routine));
}

sd::Entity* PlayerManger::muzzle(Muzzle which) const {
    switch (which) {
        case Muzzle::front:
            return createBulletPoint;
        case Muzzle::special:
            return specialCreateBulletPoint;
        case Muzzle::tail:
            return createBulletWeibuPoint;
    }
    return nullptr;
}

BulletManger* PlayerManger::fire(sd::Entity* from, Vec3 offset) {
    if (!bullet || !from) return nullptr;
    sd::Entity* b = PoolManger::Release(bullet);
    auto* flight = b ? b->getComponent<BulletManger>() : nullptr;
    if (flight) flight->startThis(*from, offset, playerBulletType);
    return flight;
}

void PlayerManger::volley(const Weapon& weapon) {
    if (weapon.cooldown > 0 && isAtt) return;  // the frame routine clears the cool-down
    const BulletManger* fired = nullptr;
    for (const WeaponShot& shot : weapon.volley)
        if (const BulletManger* b = fire(muzzle(shot.muzzle), shot.offset)) fired = b;
    if (weapon.cooldown > 0) {
        isAtt = true;
        attCooldown_ = weapon.cooldown;
    }
    if (!weapon.volleyLog.empty()) sd::Log::write(weapon.volleyLog);
    // The volley sounds as its bullets' kind says.
    if (AudioManger::instance && fired) AudioManger::instance->playShot(fired->kind().sound);
}

sd::Routine PlayerManger::autoFire(Weapon weapon) {
    const float interval = weapon.autoInterval.value_or(0.0f);
    for (;;) {
        volley(weapon);
        co_await sd::seconds(interval);
    }
}
