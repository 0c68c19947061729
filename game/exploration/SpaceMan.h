#pragma once
// The astronaut of the space walk. This first version holds the signal item the run flow
// sends out; the walk itself comes with the space walk.
#include "engine/scene/Behaviour.h"

class SpaceMan : public sd::Behaviour {
public:
    static SpaceMan* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    sd::Entity* signalItem = nullptr;
};
