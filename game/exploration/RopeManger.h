#pragma once
// The tether: a two-point line. On the space walk it joins the parked ship and the astronaut
// and follows them every frame (open .. close). The robot borrows the same line for its own
// per-frame lines (from the scanned signal point to the ship while collecting, from the ship
// to the station while docking) through writeLine, and ends them with clearLine.
#include <memory>

#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/RunEventChannel.h"

namespace sd {
class AudioClip;
class LineRenderer;
}  // namespace sd

class RopeManger : public sd::Behaviour {
public:
    static RopeManger* instance;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// The walk begins: the tether is shown and follows ship and astronaut.
    void open();
    /// Back in the ship: the tether is hidden.
    void close();
    /// Shows the line from startPoint to endPoint (world positions), 0.05 units wide.
    void writeLine(sd::Vec3 startPoint, sd::Vec3 endPoint);
    /// Ends the robot's line: hidden, point 0 back at the origin.
    void clearLine();

    bool isOpen = false;
    /// The line (taken from the Entity at creation).
    sd::LineRenderer* lineRenderer = nullptr;
    /// Played when the tether is let out (scene).
    std::shared_ptr<const sd::AudioClip> ropeSound;

    /// Width of the line, world units.
    static constexpr float kWidth = 0.05f;

private:
    RunEventChannel::Subscription sectorSub_;
    void follow();
    void show(bool on);
};
