/*
 * Builds Box2D fixtures from a collider in three stages: shared material settings, the shape
 * placed in the body's frame, then the fixture itself. Shapes too small for Box2D are skipped, so
 * a collider may end up with no fixture, and a polygon may produce several. Each fixture stores
 * its collider's address as user data, which colliderOf reads back. Box2D forbids creating or
 * destroying fixtures during a world step, so both must happen between steps.
 */
#include "engine/physics/detail/FixtureBuilder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/detail/PolygonSplitter.h"

namespace sd::detail {
namespace {

// Below these sizes Box2D would reject or distort the shape (its slop is 0.005 units).
constexpr float kMinExtent = 0.5f * b2_linearSlop;
// Compared with twice the area: 4 * 0.0025 * 0.0025 = 0.000025, so a polygon needs an area of at
// least 0.0000125.
constexpr float kMinArea2 = 4.0f * kMinExtent * kMinExtent;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}

// Collider-local point -> body frame.
Vec2 place(Vec2 local, const Placement& p) {
    // Scale comes before rotation, so it acts along the Entity's own axes; a negative factor
    // mirrors the point.
    Vec2 scaled{local.x * p.scale.x, local.y * p.scale.y};
    return p.position + math::rotate(scaled, p.angle);
}

b2FixtureDef baseDef(const Collider& c) {
    b2FixtureDef def;
    def.density = 1.0f;  // the body's mass is set from RigidBody::mass() afterwards
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    return def;
}

// Box2D's polygon set-up welds close points and takes the hull; a piece that would come out
// flat is dropped here instead (Box2D would silently replace it with a unit box).
bool usablePolygon(std::vector<b2Vec2>& pts) {
    std::vector<b2Vec2> kept;
    for (const b2Vec2& v : pts) {
        // Compares with all kept points, not just the previous one; the first of a close group
        // survives.
        bool unique = std::none_of(kept.begin(), kept.end(), [&](const b2Vec2& k) {
            return b2DistanceSquared(k, v) < kMinExtent * kMinExtent;
        });
        if (unique) kept.push_back(v);
    }
    // Counted after welding, because scaling down can merge points that were distinct in local
    // units.
    if (kept.size() < 3 || kept.size() > b2_maxPolygonVertices) return false;
    float area2 = 0.0f;
    for (size_t i = 0; i < kept.size(); ++i) area2 += b2Cross(kept[i], kept[(i + 1) % kept.size()]);
    // The absolute value is needed because mirroring, such as scale (-1, 1), reverses the winding
    // and makes the sum negative.
    if (std::fabs(area2) < kMinArea2) return false;
    pts = std::move(kept);
    return true;
}

void addPolygon(b2Body& body, const b2FixtureDef& base, std::vector<b2Vec2> pts,
                std::vector<b2Fixture*>& out) {
    if (!usablePolygon(pts)) return;
    b2PolygonShape shape;
    shape.Set(pts.data(), static_cast<int32>(pts.size()));
    b2FixtureDef def = base;
    def.shape = &shape;
    // CreateFixture copies the shape, so the local one may go out of scope.
    out.push_back(body.CreateFixture(&def));
}

}  // namespace

void buildFixtures(Collider& c, b2Body& body, const Placement& p, std::vector<b2Fixture*>& out) {
    const b2FixtureDef base = baseDef(c);
    switch (c.shape()) {
        case Collider::Shape::Box: {
            const Vec2 size = static_cast<const BoxCollider&>(c).size();
            // Box2D takes half extents: size 2 at scale -1.5 gives 1.5. The sign is dropped
            // because a mirrored box is the same box.
            const float hx = std::fabs(size.x * p.scale.x) * 0.5f;
            const float hy = std::fabs(size.y * p.scale.y) * 0.5f;
            if (hx < kMinExtent || hy < kMinExtent) return;
            b2PolygonShape shape;
            shape.SetAsBox(hx, hy, toB2(place(c.offset(), p)), p.angle * math::kDegToRad);
            b2FixtureDef def = base;
            def.shape = &shape;
            out.push_back(body.CreateFixture(&def));
            break;
        }
        case Collider::Shape::Circle: {
            // A circle cannot become an ellipse, so the larger scale factor wins: radius 0.5 at
            // scale (2, -3) gives 1.5.
            const float r = static_cast<const CircleCollider&>(c).radius() *
                            std::max(std::fabs(p.scale.x), std::fabs(p.scale.y));
            if (r < kMinExtent) return;
            b2CircleShape shape;
            shape.m_radius = r;
            shape.m_p = toB2(place(c.offset(), p));
            b2FixtureDef def = base;
            def.shape = &shape;
            out.push_back(body.CreateFixture(&def));
            break;
        }
        case Collider::Shape::Polygon: {
            for (const auto& piece : static_cast<const PolygonCollider&>(c).convexPieces()) {
                std::vector<b2Vec2> pts;
                // The offset is added before placing, so it is scaled and rotated with the points.
                for (Vec2 v : piece) pts.push_back(toB2(place(v + c.offset(), p)));
                addPolygon(body, base, std::move(pts), out);
            }
            break;
        }
    }
}

void destroyFixtures(std::vector<b2Fixture*>& fixtures) {
    for (b2Fixture* f : fixtures) f->GetBody()->DestroyFixture(f);
    fixtures.clear();
}

Bounds fixtureBounds(const std::vector<b2Fixture*>& fixtures) {
    if (fixtures.empty()) return {};
    b2AABB all;
    // A new b2AABB has uninitialised bounds, so the first box is copied and only later ones are
    // combined.
    bool first = true;
    for (const b2Fixture* f : fixtures) {
        b2AABB box;
        // Child 0 is enough, since the circles and polygons built here have a single child.
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        if (first) {
            all = box;
            first = false;
        } else {
            all.Combine(box);
        }
    }
    return {{all.lowerBound.x, all.lowerBound.y}, {all.upperBound.x, all.upperBound.y}};
}

Collider* colliderOf(const b2Fixture* f) {
    // Reverses the cast in baseDef, so it is meaningful only for fixtures created here.
    return f ? reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer)
             : nullptr;
}

}  // namespace sd::detail
