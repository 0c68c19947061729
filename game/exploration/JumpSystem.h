#pragma once
// The warp device. This first version carries the flag the run flow reads and writes; the
// device itself comes with the space station and warp.
#include "engine/scene/Behaviour.h"

class JumpSystem : public sd::Behaviour {
public:
    static JumpSystem* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    /// The warp is working. (The ship stops steering when the warp calls PlayerManger::jump and
    /// steers again at closeJump; it does not read this flag, which sits above it.)
    bool isJumpSystem = false;
};
