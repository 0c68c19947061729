#pragma once
// How a canvas being drawn maps its world points to the screen: a screen-space canvas's world
// already is screen pixels; a world-space canvas goes through the camera.
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace sd {
class Camera;
}

namespace sd::ui {

struct UiDrawContext {
    const Camera* camera = nullptr;  // set for world-space canvases
    /// World point to screen pixels (top-left origin, y down).
    Vec2 toScreen(Vec3 world) const;
};

}  // namespace sd::ui
