#pragma once
// The astronaut's tether. This first version shows and hides its Entity; the rope itself
// comes with the space walk.
#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"

class RopeManger : public sd::Behaviour {
public:
    static RopeManger* instance;
    /// Publishes itself; a new sector clears the line (SectorStarted).
    void awake() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void open();
    void close();
    void clearLine();
    bool isOpen = false;

private:
    RunEventChannel::Subscription sectorSub_;
};
