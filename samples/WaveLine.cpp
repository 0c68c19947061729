/*
 * Recomputes every point of the line from the current time on each update, so no wave state is
 * carried over.
 */
#include "samples/WaveLine.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

namespace sd::samples {

void WaveLine::update() {
    auto* line = entity().getComponent<LineRenderer>();
    if (!line) return;
    line->setUseWorldSpace(false);
    line->setPositionCount(points);
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the ends on left and right: 64 points have 63 gaps.
        float x = left + (right - left) * i / (points - 1);
        float y = amplitude * std::sin(x / wavelength * 2 * math::kPi - Time::time() * speed);
        line->setPosition(i, {x, y, 0});
    }
}

}  // namespace sd::samples
