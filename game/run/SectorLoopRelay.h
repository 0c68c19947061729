#pragma once
// Hears the sector loop's news (the signal point, the astronaut, the station, the warp device)
// and has the run's higher parts answer it, in the order the run's rules give: the HUD starts
// the scan line, the tips pop, the robot speaks and docks, and the run controller switches
// the scene mode, ends the tutorial's walk and starts the next sector. One per game scene,
// beside the run controller.
#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"

class SectorLoopRelay : public sd::Behaviour {
public:
    void awake() override;

    /// How long the "nothing to fetch" tip shows before the pilot climbs back in (seconds).
    static constexpr float kAbortSeconds = 0.8f;

private:
    RunEventChannel::Subscription subs_[18];
};
