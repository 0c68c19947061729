#pragma once
// Where the navigation sign sits and how its pointer turns: on the screen's edge, on the line
// from the screen's middle to an off-screen target, clear of the counters at the top.
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace sd {
class Entity;
}

class NavigationSign {
public:
    /// Canvas pixels: the sign stays this far below the top of the screen while it is within
    /// this distance of the middle (the sector's counters and the tips are there).
    static constexpr float kTopClearance = 170.0f;
    static constexpr float kTopHalfWidth = 180.0f;

    /// The point where the line from the middle of a `width` × `height` screen to (x, y)
    /// leaves the screen; (x, y) itself when it is on screen.
    static sd::Vec2 edgePoint(float x, float y, float width, float height);

    /// Moves `sign` (screen pixels) towards `targetOnScreen` and turns its pointer (child 0)
    /// at it; `canvasScale` is the HUD canvas's scale factor.
    static void place(sd::Entity& sign, sd::Vec3 targetOnScreen, float canvasScale);
};
