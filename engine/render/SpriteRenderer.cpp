/*
 * Turns an Entity's transform and a sprite into one screen-space quad per draw. The component is
 * registered with the scene's RenderSystem while enabled, and drawWorld skips invisible or
 * off-view sprites before converting world units to pixels. Drawing changes no state here, so
 * setters take effect at the next draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace sd {

Vec2 SpriteRenderer::size() const {
    Vec2 ws = sprite_.worldSize();
    Vec3 s = entity().lossyScale();
    return {ws.x * std::fabs(s.x), ws.y * std::fabs(s.y)};
}

void SpriteRenderer::drawWorld(Renderer& renderer, const Camera& camera) const {
    if (!sprite_ || color_.a <= 0.0f) return;
    const Entity& e = entity();
    const Vec3 pos = e.position();
    const Vec3 scale = e.lossyScale();
    const Vec2 world{sprite_.worldSize().x * std::fabs(scale.x),
                     sprite_.worldSize().y * std::fabs(scale.y)};
    if (world.x <= 0 || world.y <= 0) return;

    // Cull by the circle that holds the sprite at any rotation and pivot.
    const Rect view = camera.worldView();
    // The diagonal is the farthest a corner can lie from a pivot inside the sprite: a 3 by 4
    // sprite reaches 5 units.
    const float reach = std::sqrt(world.x * world.x + world.y * world.y);
    if (pos.x + reach < view.x || pos.x - reach > view.x + view.w || pos.y + reach < view.y ||
        pos.y - reach > view.y + view.h)
        return;

    const float ppu = camera.pixelsPerUnit();
    // A flip flag and a negative scale on the same axis cancel out.
    const bool fx = flipX_ != (scale.x < 0), fy = flipY_ != (scale.y < 0);
    Vec2 pivot{sprite_.pivot.x, 1.0f - sprite_.pivot.y};  // sprites measure from the bottom
    // The pivot is mirrored with the picture, so 0.25 becomes 0.75 and the same point of the art
    // stays on the Entity.
    if (fx) pivot.x = 1.0f - pivot.x;
    if (fy) pivot.y = 1.0f - pivot.y;
    const Vec3 sp = camera.worldToScreen(pos);

    QuadDraw q;
    q.texture = sprite_.texture.get();
    q.source = sprite_.rect;
    q.position = {sp.x, sp.y};
    q.size = world * ppu;
    q.pivot = pivot;
    q.angle = -e.eulerAngles().z;
    q.tint = color_;
    q.flipX = fx;
    q.flipY = fy;
    q.blend = blend_;
    renderer.drawQuad(q);
}

void SpriteRenderer::onEnable() {
    scene().system<RenderSystem>().addWorld(*this);
}
void SpriteRenderer::onDisable() {
    scene().system<RenderSystem>().removeWorld(*this);
}

}  // namespace sd
