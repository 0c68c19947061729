#pragma once
// What the UI's draw walk hands each graphic: how the canvas maps its world points to the
// screen (a screen-space canvas's world already is screen pixels; a world-space canvas goes
// through the camera), and what the walk composed on its way down, so that a graphic needs no
// walk up its parents: the Entity's world matrix and the product of the CanvasGroup alphas.
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Entity.h"

namespace sd {
class Camera;
}

namespace sd::ui {

struct UiDrawContext {
    const Camera* camera = nullptr;  // set for world-space canvases
    /// Set by the draw walk for the Entity being drawn; otherwise graphics look both up.
    bool walked = false;
    Entity::Affine world;
    float alpha = 1.0f;

    /// World point to screen pixels (top-left origin, y down).
    Vec2 toScreen(Vec3 world) const;
};

}  // namespace sd::ui
