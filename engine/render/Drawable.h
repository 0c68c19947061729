#pragma once
// The two ways something gets drawn by the render pass (RenderSystem.h):
//
//  - WorldDrawable: things in the world (sprites, lines, particles, world text), drawn through
//    the main camera in ascending sortingOrder(), ties broken by drawSequence() (creation
//    order, so later-made objects cover earlier ones).
//  - ScreenDrawable: screen-space layers drawn after the world (and after the camera's
//    full-screen effect), in ascending screenOrder(), ties in registration order. The UI canvas
//    is one: it registers itself while it is on and draws its widgets in drawScreen.
//
// Register with the scene's RenderSystem while the owner is on, and unregister before it goes
// away:
//
//     void onEnable() override  { scene().system<RenderSystem>().addScreen(*this); }
//     void onDisable() override { scene().system<RenderSystem>().removeScreen(*this); }
//
// Drawing happens once per presented frame, outside the simulated frame: draw functions read
// state and must not change the scene.
#include <cstdint>

namespace sd {

class Renderer;
class Camera;

class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int sortingOrder() const { return 0; }
    /// Tie-breaker within one sortingOrder (lower first); components use their creation order.
    virtual std::uint64_t drawSequence() const = 0;
    /// Draws through `camera` (use camera.worldToScreen / pixelsPerUnit for placement).
    virtual void drawWorld(Renderer& renderer, const Camera& camera) const = 0;
};

class ScreenDrawable {
public:
    virtual ~ScreenDrawable() = default;
    /// Lower first.
    virtual int screenOrder() const { return 0; }
    /// Draws in screen pixels (Screen::width() x Screen::height(), y down).
    virtual void drawScreen(Renderer& renderer) = 0;
};

}  // namespace sd
