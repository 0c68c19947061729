#pragma once
// The orthographic 2D camera. It looks down the world's z axis from its Entity's position;
// world y points up, screen pixels go right and down from the top-left corner. The visible
// world is orthographicSize() * 2 world units high and aspect times that wide, centred on the
// camera. Camera::main() is the camera the render pass draws the world through.
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <memory>

namespace sd {

class PostEffect;

class Camera : public Component {
public:
    /// The active scene's main camera: the first enabled camera on an Entity tagged
    /// "MainCamera", else the first enabled camera; nullptr when there is none.
    static Camera* main();

    /// Half the view height, world units (5 by default).
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float halfHeight) { size_ = halfHeight > 1e-4f ? halfHeight : 1e-4f; }

    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }

    /// A full-screen effect applied to the world picture (not to screen overlays), or null.
    /// Game code keeps a pointer to the same object and sets its parameters every frame.
    const std::shared_ptr<PostEffect>& postEffect() const { return postEffect_; }
    void setPostEffect(std::shared_ptr<PostEffect> effect) { postEffect_ = std::move(effect); }

    // --- conversions (screen size from Screen)
    /// Screen pixels per world unit.
    float pixelsPerUnit() const;
    /// World point -> screen pixels (x right, y down); z = world z - camera z (depth).
    Vec3 worldToScreen(Vec3 world) const;
    /// Screen pixels (z = depth) -> world point at z = camera z + depth.
    Vec3 screenToWorld(Vec3 screen) const;
    /// Viewport (0,0 top-left, 1,1 bottom-right, z = depth) -> world point.
    Vec3 viewportToWorld(Vec3 viewport) const;
    Vec3 worldToViewport(Vec3 world) const;
    /// The visible world rectangle: x, y of its bottom-left corner, width and height.
    Rect worldView() const;

    void onEnable() override;
    void onDisable() override;

private:
    float size_ = 5.0f;
    Color background_ = Color::rgb8(0x07, 0x0b, 0x1a);
    std::shared_ptr<PostEffect> postEffect_;
};

}  // namespace sd
