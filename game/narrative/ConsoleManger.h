#pragma once
// The two consoles of a run: the ship's terminal and the space station's console. This first
// version carries the station view's entry point that docking ends in.
#include "engine/scene/Behaviour.h"

class ConsoleManger : public sd::Behaviour {
public:
    static ConsoleManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Opens the station's view (first version: counts the openings).
    void ShowSpaceStationView() { ++stationViewCount; }
    int stationViewCount = 0;
};
