#pragma once
// The kill-streak display of the HUD. This first version keeps the streak the wave director
// feeds; the number's pop, its slide and the 8-second clock come with the HUD's combo view.
#include "engine/scene/Behaviour.h"

class KillSystemManger : public sd::Behaviour {
public:
    static KillSystemManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// One more kill in the streak.
    void addKill() { ++nowKill; }
    /// The streak breaks (the ship does so whenever it is hit).
    void stopKill() {
        nowKill = 0;
        ++stopCount;
    }

    int nowKill = 0;
    int stopCount = 0;
};
