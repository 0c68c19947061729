/*
 * Turns scene time into the four parameters of the shared effect on each update, and does nothing
 * while no effect is assigned.
 */
#include "samples/GlitchDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PostEffect.h"
#include "engine/scene/Time.h"

namespace sd::samples {

void GlitchDriver::update() {
    if (!effect) return;
    const float t = Time::time();
    const float jitter = 0.3f + 0.3f * std::sin(t * 2.1f);  // 0..0.6
    const float drift = 0.5f + 0.5f * std::sin(t * 1.3f + 1.0f);
    const float rolling = std::fmod(t, 4.0f) < 0.5f ? 1.0f : 0.0f;
    // The phase grows only in the first 0.5 s of each 4 s period and keeps its value in between,
    // so the next roll goes on from there.
    jumpPhase_ += Time::deltaTime() * rolling * 2.0f;
    // At the peak jitter of 0.6 the cubed term gives 0.002 + 0.216 * 0.05 = 0.0128, and the second
    // value drops to 1 - 0.72 = 0.28.
    effect->setVector("_ScanLineJitter", {0.002f + jitter * jitter * jitter * 0.05f,
                                          std::clamp(1.0f - 1.2f * jitter, 0.0f, 1.0f), 0, 0});
    effect->setVector("_VerticalJump", {rolling * 0.4f, jumpPhase_, 0, 0});
    effect->setFloat("_HorizontalShake", rolling * 0.01f);
    effect->setVector("_ColorDrift", {drift * 0.012f, t * 7.0f, 0, 0});
}

}  // namespace sd::samples
