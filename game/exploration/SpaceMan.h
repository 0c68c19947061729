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
    /// Back in the ship: the astronaut goes to the origin; it and its signal item are hidden.
    void destroy();
    sd::Entity* signalItem = nullptr;
};
