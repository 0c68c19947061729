#include "game/extras/StarBackLayer.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"

namespace {
float wrap(float v, float span) {
    if (span <= 0) return v;
    const float r = v - span * std::floor(v / span + 0.5f);  // into [-span/2, span/2)
    return r;
}
}  // namespace

sd::Vec2 StarBackLayer::placeOf(sd::Vec2 home, sd::Vec2 cam, float parallax, sd::Vec2 b) {
    const float k = 1.0f - parallax;
    return {wrap(home.x - cam.x * k, b.x), wrap(home.y - cam.y * k, b.y)};
}

void StarBackLayer::start() {
    if (!camera) camera = entity().parent();
    const auto& kids = entity().children();
    while (homes.size() < kids.size())
        homes.push_back({sd::Random::Cosmetic::range(-0.5f, 0.5f) * box.x,
                         sd::Random::Cosmetic::range(-0.5f, 0.5f) * box.y});
    place();
}

void StarBackLayer::lateUpdate() {
    place();
}

void StarBackLayer::place() {
    if (!camera) return;
    const sd::Vec3 c = camera->position();
    const auto& kids = entity().children();
    for (size_t i = 0; i < kids.size() && i < homes.size(); ++i) {
        const sd::Vec2 p = placeOf(homes[i], {c.x, c.y}, parallax, box);
        const float z = kids[i]->localPosition().z;
        kids[i]->setLocalPosition({p.x, p.y, z});
    }
}
