#pragma once
// The warp device (the Entity `jumpSystem` of EntityConstant). The wave director places it when
// a sector's goal is met; the ship flying into it with no enemy at hand is locked on it, the
// run is held, two light lines sweep across the device (1 s, then 0.8 s) and 0.3 s later the
// next sector starts and the device hides until it is placed again. The device pulses from its
// first activation until its first jump.
//
// Units: world units, seconds. The lines are children of the device; their positions are
// local to it.
#include <cstdint>
#include <memory>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace sd {
class AudioClip;
class Collider;
}  // namespace sd

class JumpSystem : public sd::Behaviour {
public:
    static JumpSystem* instance;
    void awake() override { instance = this; }
    void start() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void onTriggerEnter(sd::Collider& other) override;

    /// True when an enemy blocks the jump: the first collider found within radius2 + 1 on
    /// targetLayer2 belongs to an Entity tagged "emeny" (the robot then says why).
    bool jianceIsSaveEmeny();
    /// The jump's two light lines; animAfter follows 0.3 s after they arrive.
    void anim();
    /// The end of the jump: the tutorial's warp marks the profile, the next sector starts.
    void animAfter();
    /// The lines back to their start places; the lines, the body and the device hidden.
    void returnState();

    /// The device's pulse (started at its first activation, paused by the first jump).
    sd::Tween tweener;
    sd::Vec2 initPos{-35.0f, -19.9f};
    sd::Entity* horizontalLine = nullptr;  // (scene)
    sd::Entity* verticalLine = nullptr;    // (scene)
    sd::Entity* boxBody = nullptr;         // (scene) shown during the jump
    float radius2 = 3.0f;                  // (scene) enemy check radius less 1
    std::uint32_t targetLayer2 = 0xffffffffu;  // (scene) layers the enemy check searches
    /// Set when a jump starts; the run controller clears it when the next sector begins. (The
    /// ship does not read it: it stops steering at PlayerManger::jump, again at closeJump.)
    bool isJumpSystem = false;

    /// Where the lines start (local to the device).
    sd::Vec3 horizontalLineStart{-5.4088f, -19.3f, 0};
    sd::Vec3 verticalLineStart{-34.4f, -6.7f, 0};
    /// The jump's sound (scene).
    std::shared_ptr<const sd::AudioClip> jumpSound;
};
