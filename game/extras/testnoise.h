#pragma once
// The analog glitch driver: it animates the four properties of a full-screen glitch effect
// (the renderer's "AnalogGlitch", see engine/render/PostEffect.h) and writes them into it every
// frame. From its creation the scan-line jitter swings between its start value and 1 (0.6 s
// each way) and the colour drift between its start value and 0.1 (1 s each way), for ever; the
// vertical jump and the horizontal shake stay at their designer values. Switched off and on
// again it starts over from the start values, as if just made (a hit's burst always builds up
// the same way).
//
// The player's comfort settings apply on top (PlayerPrefs): the jitter, the jump and the shake
// are scaled by screenShake, the colour drift by flashEffects. With both at 0, or while the
// driver is switched off, the effect is disabled and the renderer skips the pass entirely.
#include <array>
#include <memory>

#include "engine/scene/Behaviour.h"

namespace sd {
class PostEffect;
}

class testnoise : public sd::Behaviour {
public:
    using Value = std::array<float, 4>;
    /// What the driver writes into the effect for the given (already scaled) properties.
    struct ShaderValues {
        Value scanLineJitter{};   // "_ScanLineJitter"
        Value verticalJump{};     // "_VerticalJump"
        float horizontalShake{};  // "_HorizontalShake"
        Value colorDrift{};       // "_ColorDrift"
    };
    static ShaderValues shaderValues(float scanLineJitter, float verticalJump,
                                     float verticalJumpTime, float horizontalShake,
                                     float colorDrift, double secondsSinceStart);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Designer fields.
    std::shared_ptr<sd::PostEffect> mmm;  // the full-screen effect (the camera's)
    float scanLineJitter = 0.0f;          // 0..1
    float verticalJump = 0.0f;            // 0..1
    float horizontalShake = 0.0f;         // 0..1
    float colorDrift = 0.0f;              // 0..1

    float verticalJumpTime = 0.0f;  // the rolling picture's phase

private:
    void write();
    float startJitter_ = 0.0f;
    float startDrift_ = 0.0f;
};
