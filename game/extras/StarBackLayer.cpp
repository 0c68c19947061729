/*
 * Scatters the stars once in awake, then draws them as one world drawable, registered with the
 * render system in onEnable and removed in onDisable. Each star's place is worked out anew from
 * its fixed home and the current camera, so no motion is stored between frames.
 */
#include "game/extras/StarBackLayer.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace {
// With span 52, 30 becomes 30 - 52 * 1 = -22. A span of 0 or less returns v as it is, which avoids
// a division by zero.
float wrap(float v, float span) {
    if (span <= 0) return v;
    return v - span * std::floor(v / span + 0.5f);  // into [-span/2, span/2)
}
}  // namespace

sd::Vec2 StarBackLayer::placeOf(sd::Vec2 home, sd::Vec2 cam, float parallax, sd::Vec2 b) {
    const float k = 1.0f - parallax;
    return {wrap(home.x - cam.x * k, b.x), wrap(home.y - cam.y * k, b.y)};
}

void StarBackLayer::awake() {
    // Only tops the list up to count, so homes given beforehand keep their places.
    while (static_cast<int>(homes.size()) < count)
        homes.push_back({sd::Random::Cosmetic::range(-0.5f, 0.5f) * box.x,
                         sd::Random::Cosmetic::range(-0.5f, 0.5f) * box.y});
    const int n = static_cast<int>(sprites.size());
    while (looks.size() < homes.size()) looks.push_back(sd::Random::Cosmetic::range(0, n));
}

void StarBackLayer::onEnable() {
    scene().system<sd::RenderSystem>().addWorld(*this);
}

void StarBackLayer::onDisable() {
    scene().system<sd::RenderSystem>().removeWorld(*this);
}

void StarBackLayer::drawWorld(sd::Renderer& renderer, const sd::Camera& camera) const {
    if (sprites.empty() || color.a <= 0.0f) return;
    const sd::Vec3 c = camera.entity().position();
    const sd::Rect view = camera.worldView();
    const float ppu = camera.pixelsPerUnit();
    for (std::size_t i = 0; i < homes.size(); ++i) {
        const sd::Sprite& look = sprites[static_cast<std::size_t>(looks[i]) % sprites.size()];
        if (!look) continue;
        const sd::Vec2 p = sd::Vec2{c.x, c.y} + placeOf(homes[i], {c.x, c.y}, parallax, box);
        const float r = width;
        if (p.x + r < view.x || p.x - r > view.x + view.w || p.y + r < view.y ||
            p.y - r > view.y + view.h)
            continue;
        const sd::Vec3 s = camera.worldToScreen({p.x, p.y, 0});
        const sd::Vec2 size = look.worldSize();
        sd::QuadDraw q;
        q.texture = look.texture.get();
        q.source = look.rect;
        q.position = {s.x, s.y};
        // Scales the sprite evenly until it is `width` units wide, then converts to pixels: a 2 by
        // 1 sprite at width 0.2 covers 0.2 by 0.1 units. A sprite without a width gets a square.
        q.size = size.x > 0 ? size * (width / size.x) * ppu : sd::Vec2{width, width} * ppu;
        q.tint = color;
        renderer.drawQuad(q);
    }
}
