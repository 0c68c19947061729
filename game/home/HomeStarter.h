#pragma once
// The first plain home screen: loads the profile, shows the pilot's wallet and best results,
// and starts a run (Enter, Space, J or a tap) by loading the game scene "SampleScene".
#include "engine/scene/Behaviour.h"

namespace sd {
class ScreenLabel;
}

class HomeStarter : public sd::Behaviour {
public:
    void awake() override;
    void update() override;

    /// Loads the game scene (every run is a fresh load).
    void startRun();

    sd::ScreenLabel* statusLabel = nullptr;  // designer field

private:
    bool starting_ = false;
};
