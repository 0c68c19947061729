#pragma once
// The astronaut's tether. This first version shows and hides its Entity; the rope itself
// comes with the space walk.
#include "engine/core/Vec3.h"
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
    /// A straight line from startPoint to endPoint (world units), redrawn by its caller each
    /// frame (the robot's tethers while collecting and docking); clearLine ends it.
    void writeLine(sd::Vec3 startPoint, sd::Vec3 endPoint);
    bool isWriting = false;
    sd::Vec3 lineStart{}, lineEnd{};
    bool isOpen = false;

private:
    RunEventChannel::Subscription sectorSub_;
};
