#pragma once
// The remaining-enemies counter of the tutorial and the collection wave, and the tutorial's
// spawns. This first version keeps the counter and places the tutorial's enemies and boss
// from their pools; the rest comes with the wave director.
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"

class EnemyManger : public sd::Behaviour {
public:
    static EnemyManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Sets the remaining-enemies counter to num and spawns one tutorial enemy at postion.
    void CreateOneEmemeny(int num, sd::Vec3 postion);
    /// Spawns the tutorial boss at postion.
    void CreateHelpBoss(sd::Vec3 postion);
    /// Lowers the counter by one while it is above 0.
    void reduceLeaveEmeny() {
        if (leaveEmeny > 0) --leaveEmeny;
    }

    int leaveEmeny = 0;
};
