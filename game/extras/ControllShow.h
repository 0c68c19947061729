#pragma once
// Kept for scene objects that carry it: it only publishes itself at creation; Two does nothing.
#include "engine/scene/Behaviour.h"

class ControllShow : public sd::Behaviour {
public:
    static ControllShow* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void Two() {}
};
