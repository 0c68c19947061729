/*
 * Answers overlap and ray questions in two stages: Box2D's world gathers fixtures, then the mask,
 * the trigger rule and, for overlaps, an exact geometric test decide which count. Circles and
 * boxes share overlapShape, a point asks the fixture itself, and a ray collects its hits in a
 * callback. One collider may own several fixtures, so the results are sorted and duplicates folded
 * before they are returned.
 */
#include "engine/physics/detail/WorldQueries.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/FixtureBuilder.h"
#include "engine/scene/Entity.h"

namespace sd::detail {
namespace {

struct Candidates final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// The layer is read from the entity at query time. A fixture without a collider is refused here,
// which lets the callers use colliderOf(f) without a null check.
bool accepts(b2Fixture* f, std::uint32_t mask, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && f->IsSensor()) return false;
    const Collider* c = colliderOf(f);
    return c && (mask & PhysicsLayers::maskOf(filterLayerOf(c->entity())));
}

// A collider of several convex pieces is reported once.
void sortBySequence(std::vector<Collider*>& v) {
    std::sort(v.begin(), v.end(),
              [](const Collider* a, const Collider* b) { return a->sequence() < b->sequence(); });
    // unique() only drops neighbours, so it depends on the sort above: equal pointers have equal
    // sequence numbers and end up side by side.
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

std::vector<Collider*> overlapShape(b2World& world, const b2Shape& shape, std::uint32_t mask,
                                    QueryTriggers triggers) {
    // The query shape is already built in world coordinates, so it needs no transform of its own;
    // only the fixture's shape is moved by its body.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    Candidates cb;
    world.QueryAABB(&cb, box);  // fat boxes: candidates only
    std::vector<Collider*> out;
    for (b2Fixture* f : cb.found) {
        if (!accepts(f, mask, triggers)) continue;
        if (!b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            continue;
        out.push_back(colliderOf(f));
    }
    sortBySequence(out);
    return out;
}

struct Rays final : b2RayCastCallback {
    std::uint32_t mask = 0;
    QueryTriggers triggers = QueryTriggers::Include;
    struct Hit {
        Collider* collider;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        // For Box2D, -1 means "ignore this fixture and go on". Returning 0 would end the ray here,
        // and returning the fraction would shorten it and lose farther hits.
        if (!accepts(f, mask, triggers)) return -1.0f;
        hits.push_back({colliderOf(f), point, normal, fraction});
        return 1.0f;  // keep going: every hit is wanted, in a stable order afterwards
    }
};

}  // namespace

int filterLayerOf(const Entity& e) {
    const int l = e.layer();
    return l >= 0 && l < PhysicsLayers::kCount ? l : PhysicsLayers::kDefault;
}

std::vector<Collider*> overlapCircle(b2World& world, Vec2 point, float radius, std::uint32_t mask,
                                     QueryTriggers triggers) {
    b2CircleShape circle;
    circle.m_p.Set(point.x, point.y);
    circle.m_radius = std::max(radius, 0.0f);
    return overlapShape(world, circle, mask, triggers);
}

std::vector<Collider*> overlapPoint(b2World& world, Vec2 point, std::uint32_t mask,
                                    QueryTriggers triggers) {
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    // A box of no size still meets the enlarged boxes around the point; TestPoint then settles it
    // in world coordinates.
    box.lowerBound = p;
    box.upperBound = p;
    Candidates cb;
    world.QueryAABB(&cb, box);
    std::vector<Collider*> out;
    for (b2Fixture* f : cb.found)
        if (accepts(f, mask, triggers) && f->TestPoint(p)) out.push_back(colliderOf(f));
    sortBySequence(out);
    return out;
}

std::vector<Collider*> overlapBox(b2World& world, Vec2 center, Vec2 size, float angle,
                                  std::uint32_t mask, QueryTriggers triggers) {
    b2PolygonShape box;
    // SetAsBox takes half sizes. A negative size counts as its absolute value, and a zero side is
    // kept at b2_linearSlop because a polygon needs area: size (4, 0) gives hx = 2 and hy =
    // b2_linearSlop.
    const float hx = std::max(std::fabs(size.x) * 0.5f, b2_linearSlop);
    const float hy = std::max(std::fabs(size.y) * 0.5f, b2_linearSlop);
    box.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle * math::kDegToRad);
    return overlapShape(world, box, mask, triggers);
}

std::vector<RaycastHit> raycast(b2World& world, Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t mask, QueryTriggers triggers) {
    const Vec2 dir = direction.normalized();
    const float length = std::min(distance, 1e5f);  // Box2D needs a finite segment
    // Written as !(length > 0) so that a NaN distance is refused along with zero and negative
    // ones. An infinite distance has already become 1e5.
    if (dir.sqrLength() == 0.0f || !(length > 0.0f)) return {};
    Rays cb;
    cb.mask = mask;
    cb.triggers = triggers;
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + dir.x * length, origin.y + dir.y * length);
    world.RayCast(&cb, p1, p2);
    // Box2D reports fixtures in no useful order. Sorting by fraction puts the nearest first, and
    // the sequence number settles ties so that equal hits come out the same way each time.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const Rays::Hit& a, const Rays::Hit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->sequence() < b.collider->sequence();
    });
    std::vector<RaycastHit> out;
    for (const auto& h : cb.hits) {
        const bool seen = std::any_of(
            out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; });
        if (seen) continue;  // a collider of several pieces counts once, at its nearest hit
        // The direction has unit length, so fraction times length is the distance: 0.25 of a ray
        // of 10 is 2.5. The fraction refers to the capped length.
        out.push_back({h.collider,
                       {h.point.x, h.point.y},
                       {h.normal.x, h.normal.y},
                       h.fraction * length,
                       h.fraction});
    }
    return out;
}

}  // namespace sd::detail
