// The ship's weapons: manual volleys, the automatic routines and the fire-mode switch.
// Part of PlayerManger (see PlayerManger.h); kept apart because it is its own concern.
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "game/flow/PoolManger.h"
#include "game/ship/AudioManger.h"
#include "game/ship/BulletManger.h"
#include "game/ship/PlayerManger.h"

using sd::Vec3;

void PlayerManger::AttBullet() {
    switch (playerBulletType) {
        case BulletType::player:
            if (!isAutoBullet) {
                playerBullet();
            } else {
                startAuto(autoPlayerBullet());
                sd::Log::write("开启的是这携程");
            }
            break;
        case BulletType::player_sandan:
            if (!isAutoBullet)
                playerSandanBullet();
            else
                startAuto(AutoPlayerSandanBullet());
            break;
        case BulletType::player_chongfeng:
            if (!isAutoBullet)
                playerChongfengBullet();
            else
                startAuto(AutoPlayerChongfengBullet());
            break;
        case BulletType::player_weidan:
            if (!isAutoBullet)
                playerWeiDanBullet();
            else
                startAuto(AutoPlayerWeiDanBullet());
            break;
        // These fire one volley in either mode: switching automatic fire on fires them once.
        case BulletType::player_rifle:
            playerRifleBullet();
            break;
        case BulletType::player_bobo:
            playerBoboBullet();
            break;
        case BulletType::player_big:
            playerBigBullet();
            break;
        case BulletType::emeny:
        case BulletType::emeny_paotai:
            break;
    }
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

void PlayerManger::fire(sd::Entity* muzzle, Vec3 offset) {
    if (!bullet || !muzzle) return;
    sd::Entity* b = PoolManger::Release(bullet);
    auto* flight = b ? b->getComponent<BulletManger>() : nullptr;
    if (flight) flight->startThis(*muzzle, offset, playerBulletType);
}

namespace {
void shotSound(BulletType kind) {
    if (AudioManger::instance) AudioManger::instance->playShot(kind);
}
}  // namespace

void PlayerManger::playerBullet() {
    fire(createBulletPoint, {});
    shotSound(playerBulletType);
}

void PlayerManger::playerSandanBullet() {
    fire(createBulletPoint, {0, -0.35f, 0});
    fire(createBulletPoint, {-0.35f, 0, 0});
    sd::Log::write("发射霰弹");
    shotSound(playerBulletType);
}

void PlayerManger::playerChongfengBullet() {
    fire(createBulletPoint, {});
    shotSound(playerBulletType);
}

void PlayerManger::playerWeiDanBullet() {
    fire(createBulletPoint, {1, 0, 0});
    fire(createBulletWeibuPoint, {-1, 0, 0});  // backwards from the tail
    shotSound(playerBulletType);
}

void PlayerManger::playerRifleBullet() {
    fire(createBulletPoint, {});
    shotSound(playerBulletType);
}

void PlayerManger::playerBoboBullet() {
    fire(specialCreateBulletPoint, {1, 0, 0});
    shotSound(playerBulletType);
}

void PlayerManger::playerBigBullet() {
    if (isAtt) return;  // the 0.4 s cool-down of the frame routine
    fire(specialCreateBulletPoint, {});
    isAtt = true;
    shotSound(playerBulletType);
}

sd::Routine PlayerManger::autoPlayerBullet() {
    for (;;) {
        playerBullet();
        co_await sd::seconds(0.3f);
    }
}

sd::Routine PlayerManger::AutoPlayerSandanBullet() {
    for (;;) {
        playerSandanBullet();
        co_await sd::seconds(0.45f);
    }
}

sd::Routine PlayerManger::AutoPlayerChongfengBullet() {
    for (;;) {
        playerChongfengBullet();
        co_await sd::seconds(0.3f);
    }
}

sd::Routine PlayerManger::AutoPlayerWeiDanBullet() {
    for (;;) {
        playerWeiDanBullet();
        co_await sd::seconds(0.3f);
    }
}

sd::Routine PlayerManger::StartAutoPlayerRifleBullet() {
    for (;;) {
        fire(createBulletPoint, {});
        shotSound(playerBulletType);
        co_await sd::seconds(0.3f);
    }
}
