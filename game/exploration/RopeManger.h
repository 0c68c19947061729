#pragma once
// The astronaut's tether. This first version shows and hides its Entity; the rope itself
// comes with the space walk.
#include "engine/scene/Behaviour.h"

class RopeManger : public sd::Behaviour {
public:
    static RopeManger* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void open();
    void close();
    void clearLine();
    bool isOpen = false;
};
