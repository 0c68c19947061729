#pragma once
// The kill-streak display. This first version counts how often the streak was stopped (the
// ship does so whenever it is hit); the streak itself comes with the kill combos.
#include "engine/scene/Behaviour.h"

class KillSystemManger : public sd::Behaviour {
public:
    static KillSystemManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Ends the current kill streak.
    void stopKill() { ++stopCount; }

    int stopCount = 0;
};
