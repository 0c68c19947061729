#pragma once
// The main camera's behaviour: follows the ship while the run flies the ship (SkySpace) and
// following is on, and shakes for a while around the point it last followed. Publishes itself
// on its first frame, which runs before the run controller's (lower execution order).
#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

class CameraManger : public sd::Behaviour {
public:
    static CameraManger* instance;
    static constexpr int kExecutionOrder = -100;
    int executionOrder() const override { return kExecutionOrder; }

    /// A new scene's camera starts with no shake pending (the shared fields outlive scenes).
    void awake() override { resetShared(); }
    void start() override;
    /// Late in the frame, so the camera sees where tweens and the physics step left the ship.
    void lateUpdate() override;
    void onDestroy() override;

    /// Following on / off.
    void trackPlayer() { istrackPlayer = true; }
    void closeTrackPlayer() { istrackPlayer = false; }
    /// Shakes the camera for `a` seconds within a radius of `b` world units.
    static void ShakeFor(float a, float b);

    // Fields.
    sd::Vec3 camPOS{};             // the last followed position (world units)
    bool istrackPlayer = false;    // following is on
    sd::Entity* player = nullptr;  // what the camera follows (scene)

    // Shared fields.
    static bool startShake;
    static float seconds;  // length of the requested shake
    static bool started;   // a shake was requested and its timer is not running yet
    static float quake;    // shake radius, world units

    /// Shared fields back to their start values (a new scene).
    static void resetShared();

private:
    sd::Routine endShake(float wait);
};
