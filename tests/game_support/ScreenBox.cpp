/*
 * Reduces a widget's four world corners to an upright box, either taking them as screen pixels
 * directly or projecting them through the main camera first. The on-screen check uses the direct
 * form, so it suits screen-space canvases.
 */
#include "tests/game_support/ScreenBox.h"

#include <algorithm>
#include <array>

#include "engine/core/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

namespace sd::test {

namespace {

template <typename Corners>
ScreenBox bounds(const Corners& c) {
    // Starts from a real corner, not from zeros: corners spanning x 300 to 500 would otherwise
    // give x0 = 0.
    ScreenBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

}  // namespace

ScreenBox boxOf(const Entity& e) {
    const auto* rt = ui::RectTransform::of(e);
    if (!rt) return {};
    return bounds(rt->worldCorners());
}

ScreenBox seenBoxOf(const Entity& e) {
    const auto* rt = ui::RectTransform::of(e);
    const Camera* cam = Camera::main();
    if (!rt || !cam) return {};
    std::array<Vec3, 4> seen;
    const auto world = rt->worldCorners();
    // Only x and y are kept: each corner is projected as a point on the z = 0 plane.
    for (std::size_t i = 0; i < seen.size(); ++i) seen[i] = cam->worldToScreen({world[i].x, world[i].y, 0});
    return bounds(seen);
}

::testing::AssertionResult onScreen(const Entity& e) {
    const ScreenBox b = boxOf(e);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // On a 1280-wide screen, x1 = 1280.5 still passes and 1281 fails.
    if (b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= w + 0.5f && b.y1 <= h + 0.5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e.name() << " at (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1
                                         << ") leaves the " << w << " x " << h << " screen";
}

}  // namespace sd::test
