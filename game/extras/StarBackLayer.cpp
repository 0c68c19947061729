#include "game/extras/StarBackLayer.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"

namespace {
float wrap(float v, float span) {
    if (span <= 0) return v;
    return v - span * std::floor(v / span + 0.5f);  // into [-span/2, span/2)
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
    // The layer itself slides by -camera * (1 - parallax); each star sits at its wrapped place
    // relative to that, and only a star that leaves the box is moved (by one box) afterwards.
    const sd::Vec2 slide = slideOf();
    local_.clear();
    for (size_t i = 0; i < kids.size() && i < homes.size(); ++i) {
        const sd::Vec2 cam = cameraAt();
        local_.push_back(placeOf(homes[i], cam, parallax, box) - slide);
        const float z = kids[i]->localPosition().z;
        kids[i]->setLocalPosition({local_[i].x, local_[i].y, z});
    }
    place();
}

void StarBackLayer::lateUpdate() {
    place();
}

sd::Vec2 StarBackLayer::cameraAt() const {
    if (!camera) return {};
    const sd::Vec3 c = camera->position();
    return {c.x, c.y};
}

sd::Vec2 StarBackLayer::slideOf() const {
    return cameraAt() * -(1.0f - parallax);
}

void StarBackLayer::place() {
    if (!camera) return;
    const sd::Vec2 slide = slideOf();
    const sd::Vec3 at = entity().localPosition();
    if (at.x != slide.x || at.y != slide.y) entity().setLocalPosition({slide.x, slide.y, at.z});
    const auto& kids = entity().children();
    const sd::Vec2 half = box * 0.5f;
    for (size_t i = 0; i < kids.size() && i < local_.size(); ++i) {
        sd::Vec2& s = local_[i];
        const sd::Vec2 p = slide + s;
        bool moved = false;
        // A star that left the box comes in on the other side (a large jump of the camera,
        // a warp, may need several boxes).
        if (p.x >= half.x || p.x < -half.x) {
            s.x = wrap(p.x, box.x) - slide.x;
            moved = true;
        }
        if (p.y >= half.y || p.y < -half.y) {
            s.y = wrap(p.y, box.y) - slide.y;
            moved = true;
        }
        if (moved) kids[i]->setLocalPosition({s.x, s.y, kids[i]->localPosition().z});
    }
}
