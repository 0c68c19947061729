#pragma once
// What the pilot sees of a hit taken: a burst ring at the ship (a DestoryEffect Entity, shown
// again for each hit) and a short full-screen glitch (the testnoise driver's Entity switched on
// for a moment; a longer one when the ship is destroyed). The glitch follows the comfort
// settings through testnoise itself. Lives in the game scene; listens to the run's events.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"

class HitFeedback : public sd::Behaviour {
public:
    void awake() override;
    void onDestroy() override;

    /// Shows the burst and a glitch of `seconds`.
    void hit(float seconds);

    static constexpr float kHurtGlitch = 0.25f;      // seconds
    static constexpr float kDestroyedGlitch = 1.2f;  // seconds

    // Designer fields.
    sd::Entity* burst = nullptr;   // carries a DestoryEffect; follows the ship
    sd::Entity* glitch = nullptr;  // carries the testnoise driver; off at rest
    /// Glitches begun (tests).
    int glitches = 0;

private:
    sd::Routine glitchFor(float seconds);
    RunEventChannel::Subscription hurtSub_;
    RunEventChannel::Subscription deadSub_;
    sd::RoutineHandle running_{};
};
