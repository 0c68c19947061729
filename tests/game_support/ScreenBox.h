#pragma once
// Where widgets land on the screen, for the layout tests: the bounds of a widget's rectangle in
// screen pixels (origin top-left, y down), whether it lies on the screen, whether two overlap.
// Widgets on a world-space canvas (the tutorial's boards) are seen through the main camera.
#include <gtest/gtest.h>

#include <string>

namespace sd {
class Entity;
}

namespace sd::test {

struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels
    bool overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// The box of a widget on a screen-space canvas.
ScreenBox boxOf(const Entity& e);
/// The box of a widget on a world-space canvas as the main camera shows it.
ScreenBox seenBoxOf(const Entity& e);
/// Succeeds when the box lies on the current screen (half a pixel of slack); the failure names
/// the widget and gives its box and the screen's size.
::testing::AssertionResult onScreen(const Entity& e);

}  // namespace sd::test
