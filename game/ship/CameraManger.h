#pragma once
// The main camera's follower. Publishes itself on its first frame, which runs before the run
// controller's (lower execution order).
#include "engine/scene/Behaviour.h"

class CameraManger : public sd::Behaviour {
public:
    static CameraManger* instance;
    static constexpr int kExecutionOrder = -100;
    int executionOrder() const override { return kExecutionOrder; }
    void start() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// The camera follows the ship / stops following it.
    void trackPlayer() { isTrack = true; }
    void closeTrackPlayer() { isTrack = false; }
    bool isTrack = false;
};
