/*
 * Keeps the follow point in camPOS and draws shakes as offsets from it. ShakeFor only stores a
 * request in the shared fields; the next lateUpdate moves camPOS to the ship if following, applies
 * the shake, then starts the timer. When that runs out, endShake puts the camera back on camPOS.
 */
#include "game/ship/CameraManger.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "game/flow/RunState.h"
#include "game/profile/PlayerPrefs.h"

CameraManger* CameraManger::instance = nullptr;
bool CameraManger::startShake = false;
float CameraManger::seconds = 0.0f;
bool CameraManger::started = false;
float CameraManger::quake = 0.2f;

void CameraManger::resetShared() {
    startShake = false;
    seconds = 0.0f;
    started = false;
    quake = 0.2f;
}

void CameraManger::start() {
    instance = this;
    camPOS = entity().localPosition();
}

void CameraManger::onDestroy() {
    // Only the current holder clears the pointer; a newer camera may already have taken it.
    if (instance == this) instance = nullptr;
}

void CameraManger::ShakeFor(float a, float b) {
    seconds = a;
    quake = b;
    started = true;
    startShake = true;
}

void CameraManger::lateUpdate() {
    const RunState* gm = RunState::current();
    const bool sky = !gm || gm->nowGameSance == GameSance::SkySpace;
    if (sky && istrackPlayer && player) {
        const sd::Vec3 ship = player->position();
        entity().setPosition({ship.x, ship.y, entity().position().z});
        camPOS = entity().localPosition();
    }
    if (startShake) {
        // The pilot's screen-shake setting scales every shake (0: the camera holds still).
        const float scale =
            static_cast<float>(std::clamp(PlayerPrefs::Instance().screenShake, 0.0, 1.0));
        // Offset from camPOS, not from the last shaken spot; quake 0.2 at setting 0.5 gives a
        // radius of 0.1.
        entity().setLocalPosition(camPOS +
                                  sd::Random::Cosmetic::insideUnitSphere() * (quake * scale));
    }
    // Clearing started gives one timer per request, not one per frame.
    if (started) {
        startRoutine(endShake(seconds));
        started = false;
    }
}

sd::Routine CameraManger::endShake(float wait) {
    co_await sd::seconds(wait);
    startShake = false;
    entity().setLocalPosition(camPOS);
}
