/*
 * Converts between world units and screen pixels using the entity's position, the half view height
 * and the current Screen size. The viewport conversions go through the pixel ones, so both share
 * one mapping. Enabling the camera adds it to the scene's RenderSystem and disabling removes it;
 * main() asks the active scene's RenderSystem for its choice.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace sd {

Camera* Camera::main() {
    Scene* s = SceneManager::active();
    if (!s) return nullptr;
    RenderSystem* rs = s->findSystem<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

float Camera::pixelsPerUnit() const {
    // With size_ 5 and a screen 1080 pixels high this is 1080 / 10 = 108; setOrthographicSize()
    // keeps the divisor above zero.
    return Screen::height() / (2.0f * size_);
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const Vec3 cam = entity().position();
    const float ppu = pixelsPerUnit();
    return {(world.x - cam.x) * ppu + Screen::width() * 0.5f,
            Screen::height() * 0.5f - (world.y - cam.y) * ppu, world.z - cam.z};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Vec3 cam = entity().position();
    const float ppu = pixelsPerUnit();
    return {(screen.x - Screen::width() * 0.5f) / ppu + cam.x,
            (Screen::height() * 0.5f - screen.y) / ppu + cam.y, cam.z + screen.z};
}

Vec3 Camera::viewportToWorld(Vec3 viewport) const {
    return screenToWorld({viewport.x * Screen::width(), viewport.y * Screen::height(), viewport.z});
}

Vec3 Camera::worldToViewport(Vec3 world) const {
    Vec3 s = worldToScreen(world);
    return {s.x / Screen::width(), s.y / Screen::height(), s.z};
}

Rect Camera::worldView() const {
    const Vec3 cam = entity().position();
    // Size 5 at aspect 2 gives a view 20 wide and 10 high.
    const float halfW = size_ * Screen::aspect();
    return {cam.x - halfW, cam.y - size_, 2 * halfW, 2 * size_};
}

void Camera::onEnable() {
    scene().system<RenderSystem>().addCamera(*this);
}
void Camera::onDisable() {
    scene().system<RenderSystem>().removeCamera(*this);
}

}  // namespace sd
