/*
 * Keeps a Box2D world matched to the Entities of a scene and turns its contacts into events.
 * Component notifications mostly edit two lists sorted by creation and set dirty flags; sync()
 * later builds or moves the Box2D bodies and fixtures from them, skipping whatever still has the
 * same version keys. A step runs sync, beginStep, the simulation, endStep and collectContacts in
 * that order, then hands the pairs to the tracker, which dispatches last. Queries pass through
 * ensureSynced first, so they share the same dirty flags and epoch as the step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/FixtureBuilder.h"
#include "engine/physics/detail/WorldQueries.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Box2D 2.4 times every island of every step for its b2Profile (four clock reads an island:
// about a third of the physics step's time with 240 enemies, each body its own island). Nothing here reads
// the profile, so the timer's calls from the shared library land on these, which read no clock
// (the executable exports them: see engine/CMakeLists.txt). The step's results do not depend on
// the timer.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace sd {
namespace {

// Solver passes per step: more of them make contacts stiffer and cost more time in each island.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

using detail::filterLayerOf;

// The result depends on the order of the calls, so the same ids met in another order along a
// parent chain give a different key.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Hashes the exact bits of a scale. 0.0 and -0.0 compare equal but hash differently, which costs
// syncCollider one extra placement comparison and no rebuild. memcpy is the defined way to read a
// float's bits.
std::uint64_t floatBits(float f) {
    std::uint32_t u;
    static_assert(sizeof u == sizeof f);
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Identity and write versions of the Entities from e up to (not including) stop. Equal keys
// mean nothing on that chain was written or re-parented.
struct ChainKeys {
    std::uint64_t structure = 0x51ED270B27A1F3ull;    // who the ancestors are
    std::uint64_t placement = 0x2545F4914F6CDD1Dull;  // and their transform versions
};
// With a null stop the walk goes up to the root. For a collider C under P under a body's Entity B,
// with stop = B, placement covers C and P, while structure covers C, P and B.
ChainKeys chainKeys(const Entity* e, const Entity* stop) {
    ChainKeys k;
    for (; e && e != stop; e = e->parent()) {
        k.structure = mix(k.structure, e->id());
        k.placement = mix(mix(k.placement, e->id()), e->transformVersion());
    }
    // The stop Entity counts for identity but not for placement: its own moves must not change the
    // key, because the fixtures are built in its frame and travel with it.
    if (stop) k.structure = mix(k.structure, stop->id());
    return k;
}

// Exact on purpose, with no tolerance: it decides whether a pose changed at all, and a tiny move
// must still count.
bool sameVec(const b2Vec2& a, const b2Vec2& b) {
    return a.x == b.x && a.y == b.y;
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the three enumerators, which is then treated as dynamic.
    return b2_dynamicBody;
}

// Keeps the list in creation order whatever order the components are switched on in: adding 5 to
// 3, 9 gives 3, 5, 9. The list must already be sorted; adding an item that is in it already
// changes nothing.
template <class T>
void insertBySequence(std::vector<T*>& v, T* item) {
    auto it = std::lower_bound(v.begin(), v.end(), item, [](const T* a, const T* b) {
        return a->sequence() < b->sequence();
    });
    if (it == v.end() || *it != item) v.insert(it, item);
}

// Binary search by sequence, so it relies on the order insertBySequence keeps. An item that is not
// in the list is left alone.
template <class T>
void eraseBySequence(std::vector<T*>& v, T* item) {
    auto it = std::lower_bound(v.begin(), v.end(), item, [](const T* a, const T* b) {
        return a->sequence() < b->sequence();
    });
    if (it != v.end() && *it == item) v.erase(it);
}

}  // namespace

// The state behind one PhysicsWorld. It is also the object Box2D asks whether two fixtures may
// meet, and the one the tracker asks for contact points and velocities, so it has to stay at one
// address while the world lives.
struct PhysicsWorld::Impl final : b2ContactFilter, detail::ContactSource {
    Scene& scene;
    b2World world{b2Vec2(0.0f, -9.81f)};
    // Carries the fixtures of every collider that has no RigidBody at or above it. It stays at the
    // origin unrotated, so those fixtures are built straight from world coordinates. The world
    // owns it.
    b2Body* staticBody = nullptr;
    std::vector<RigidBody*> bodies;    // on, in creation order
    std::vector<Collider*> colliders;  // on, in creation order
    detail::ContactTracker tracker;
    // Set by anything a transform write would not reveal, such as added, removed or changed
    // components. Starts true so that the first query syncs.
    bool structureDirty = true;
    // Entity::transformEpoch() as read at the end of the last sync or step; a different value now
    // means some transform was written since.
    std::uint64_t syncedEpoch = ~0ull;
    std::uint64_t matrixVersion = 0;

    // Touching contacts of the last step, grouped by collider pair.
    struct StepContact {
        Collider* a;
        Collider* b;
        bool trigger;
        // Belongs to the Box2D world, not to this list, which is refilled after each simulation
        // step.
        b2Contact* contact;
        // Position in Box2D's contact list, used as the last sort key so that equal pairs have a
        // fixed order.
        std::uint32_t order;
    };
    std::vector<StepContact> stepContacts;
    // Each pair refers to its contacts by index into stepContacts, so the two vectors must be
    // rebuilt together.
    std::vector<detail::StepPair> stepPairs;

    explicit Impl(Scene& s) : scene(s) {
        world.SetAllowSleeping(false);  // a sleeping body would miss triggers moved onto it
        world.SetContactFilter(this);
        b2BodyDef def;
        def.type = b2_staticBody;
        staticBody = world.CreateBody(&def);
    }

    // --- b2ContactFilter: the layer matrix (called by Box2D while it looks for pairs; reads
    // only).
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider* a = detail::colliderOf(fa);
        const Collider* b = detail::colliderOf(fb);
        if (!a || !b) return false;
        // Uses the layer cached on the collider at its last sync, not the Entity's current one. A
        // layer change therefore takes effect when syncCollider updates the cache and refilters.
        return PhysicsLayers::collides(a->filterLayer_, b->filterLayer_);
    }

    // --- detail::ContactSource
    void contactPoints(const detail::StepPair& pair, std::vector<ContactPoint>& out) override {
        // The contacts of a pair lie side by side after the sort in collectContacts: firstContact
        // 4 with contactCount 2 reads entries 4 and 5.
        for (std::uint32_t i = 0; i < pair.contactCount; ++i) {
            b2Contact* c = stepContacts[pair.firstContact + i].contact;
            const int n = c->GetManifold()->pointCount;
            // Sensor contacts touch without manifold points, so a trigger pair adds nothing here.
            if (n == 0) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            // Box2D's normal points from fixture A to fixture B; ours points towards pair.a.
            const bool aIsA = detail::colliderOf(c->GetFixtureA()) == pair.a;
            // collectContacts may have swapped the colliders, so the fixture order has to be
            // checked for each contact. If pair.a owns fixture A and Box2D gives (1, 0), the
            // result is (-1, 0).
            const Vec2 normal =
                aIsA ? Vec2{-wm.normal.x, -wm.normal.y} : Vec2{wm.normal.x, wm.normal.y};
            for (int k = 0; k < n; ++k)
                out.push_back({{wm.points[k].x, wm.points[k].y}, normal, wm.separations[k]});
        }
    }

    // With beforeStep set, gives the velocity that beginStep left for the solver, after moves and
    // freezes and before any contact changed it. A collider without a live body counts as standing
    // still.
    Vec2 velocityOf(const Collider& c, bool beforeStep) override {
        const RigidBody* rb = c.body_;
        if (!rb || !rb->body_) return {};
        if (beforeStep) return rb->stepStartVelocity_;
        b2Vec2 v = rb->body_->GetLinearVelocity();
        return {v.x, v.y};
    }

    // --- bodies
    void createBody(RigidBody& rb) {
        Entity& e = rb.entity();
        const Vec3 p = e.position();
        b2BodyDef def;
        def.type = toB2(rb.type_);
        def.position.Set(p.x, p.y);
        def.angle = e.eulerAngles().z * math::kDegToRad;
        // The velocities of a static body stay in the component and are not handed to Box2D.
        if (rb.type_ != BodyType::Static) {
            def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
            def.angularVelocity = rb.angularVelocity_ * math::kDegToRad;
        }
        def.gravityScale = rb.gravityScale_;
        def.linearDamping = rb.linearDrag_;
        def.angularDamping = rb.angularDrag_;
        def.fixedRotation = rb.freezeRotation_;
        def.bullet = rb.continuous_;
        def.allowSleep = false;
        // The way back from a Box2D body to its component.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
        rb.body_ = world.CreateBody(&def);
        // The pose was just read from the Entity, so it is recorded as synced and the next sync
        // does not place the body again.
        rb.poseKey_ = chainKeys(&e, nullptr).placement;
        // The body has no fixtures yet. Its mass is set at the end of sync(), once its colliders
        // have been built onto it.
        rb.massDirty_ = true;
    }

    // Gives the body exactly the component's mass while keeping the mass distribution of its
    // shapes. If the fixtures yield mass 2 and inertia 3 and mass_ is 4, the inertia becomes 3 * 4
    // / 2 = 6. Bodies that are not dynamic only have their flag cleared.
    void applyMass(RigidBody& rb) {
        rb.massDirty_ = false;
        b2Body* b = rb.body_;
        if (!b || b->GetType() != b2_dynamicBody) return;
        // Recomputes mass, centre and inertia from the fixtures first. Without it the scaling
        // below would start from the values set last time.
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        if (md.mass > 0.0f) {
            md.I *= rb.mass_ / md.mass;
        } else {
            // With no fixture mass there is no ratio to scale by. Zero inertia keeps contacts from
            // turning the body, and the centre goes to the body's origin.
            md.I = 0.0f;
            md.center.SetZero();
        }
        md.mass = rb.mass_;
        b->SetMassData(&md);
    }

    // Colliders at or below the body's Entity find their body again at the next sync.
    void markColliderSubtree(Entity& root) {
        auto mark = [](Entity& e) {
            e.forEachComponent<Collider>([](Collider& c) {
                // Colliders that are off need no mark, as addCollider sets it when they are
                // switched on.
                if (c.registered_) c.needsResolve_ = true;
            });
        };
        // Spares building a descendant list for the plain case of an Entity without children.
        if (root.childCount() == 0) {
            mark(root);
            return;
        }
        for (Entity* e : root.descendants(true)) mark(*e);
    }

    // --- colliders
    void detach(Collider& c) {
        // Takes the collider out of the world and off its body. The body's mass depended on these
        // fixtures, so it is flagged for recomputing, and structureDirty makes sure a sync comes
        // to do it. Also works for a collider without a body.
        detail::destroyFixtures(c.fixtures_);
        if (c.body_) {
            std::erase(c.body_->attached_, &c);
            c.body_->massDirty_ = true;
            structureDirty = true;
        }
        c.body_ = nullptr;
        c.suspended_ = false;
    }

    // Nearest RigidBody on the Entity or above it, whether or not it has a Box2D body at the
    // moment; resolve() needs to tell those two cases apart.
    static RigidBody* findBody(Entity& e) {
        for (Entity* p = &e; p; p = p->parent())
            if (auto* rb = p->getComponent<RigidBody>()) return rb;
        return nullptr;
    }

    // Three outcomes: a body that is live takes the collider, a body that is not live suspends it
    // without fixtures, and no body at all leaves it to the shared static body. sync() must have
    // created the new bodies before this runs, or a fresh one would look like a body that is off.
    void resolve(Collider& c) {
        c.needsResolve_ = false;
        RigidBody* found = findBody(c.entity());
        RigidBody* attachTo = found && found->body_ ? found : nullptr;
        const bool suspended = found && !found->body_;
        if (attachTo != c.body_ || suspended != c.suspended_) {
            detach(c);
            c.body_ = attachTo;
            c.suspended_ = suspended;
            if (attachTo) attachTo->attached_.push_back(&c);
            // The old fixtures are gone and the frame has changed, so they must be built anew even
            // if the shape itself is the same.
            c.shapeDirty_ = true;
        }
        const Entity* stop = attachTo ? &attachTo->entity() : nullptr;
        // Recorded even when the body stays the same. Otherwise a collider moved to another parent
        // under that body would be resolved again at each sync.
        c.structureKey_ = chainKeys(&c.entity(), stop).structure;
    }

    // Pose of the collider in the frame of whichever Box2D body holds its fixtures. Box2D bodies
    // have no scale, so the world scale is returned too and goes into the shapes.
    detail::Placement placementOf(const Collider& c) const {
        const Entity& e = c.entity();
        const Vec3 s = e.lossyScale();
        detail::Placement p;
        p.scale = {s.x, s.y};
        if (c.body_ && &c.body_->entity() == &e) return p;  // the body's own frame
        const Vec2 pos = e.position().xy();
        const float angle = e.eulerAngles().z;
        if (!c.body_) {
            p.position = pos;
            p.angle = angle;
            return p;
        }
        const Entity& be = c.body_->entity();
        // Undoes the body's rotation on the offset between the two. With the body at (2, 0) turned
        // by 90 degrees and the collider at (2, 3), the offset (0, 3) becomes (3, 0).
        p.position = math::rotate(pos - be.position().xy(), -be.eulerAngles().z);
        p.angle = angle - be.eulerAngles().z;
        return p;
    }

    // Checks from cheap to costly: the version keys first, then the actual placement, and fixtures
    // are rebuilt only if that differs from what was built or the shape changed.
    void syncCollider(Collider& c) {
        if (c.needsResolve_) resolve(c);
        const Entity* stop = c.body_ ? &c.body_->entity() : nullptr;
        ChainKeys keys = chainKeys(&c.entity(), stop);
        if (keys.structure != c.structureKey_) {
            resolve(c);  // re-parented: the collider may belong to another body now
            stop = c.body_ ? &c.body_->entity() : nullptr;
            keys = chainKeys(&c.entity(), stop);
        }
        // shapeDirty_ stays set on this path, so the fixtures get built once the body is live
        // again.
        if (c.suspended_) return;
        // A collider on its body's own Entity only cares about that Entity's scale.
        std::uint64_t placeKey = keys.placement;
        if (stop) {
            // The chain key leaves out the body's Entity, but its scale is part of the shapes.
            // Hashing just the scale lets a body move and turn without rebuilding the fixtures
            // attached to it.
            const Vec3 s = stop->lossyScale();
            placeKey = mix(mix(placeKey, floatBits(s.x)), floatBits(s.y));
        }
        const int layer = filterLayerOf(c.entity());
        if (placeKey != c.placeKey_ || c.shapeDirty_) {
            c.placeKey_ = placeKey;
            const detail::Placement p = placementOf(c);
            const detail::Placement built{c.builtPosition_, c.builtAngle_, c.builtScale_};
            // A changed key means something was written, not that the result differs. Writing the
            // same position again ends here without a rebuild.
            if (c.shapeDirty_ || !(p == built)) {
                detail::destroyFixtures(c.fixtures_);
                // Set along with the new fixtures, because ShouldCollide reads it when Box2D pairs
                // them. It also makes the layer check at the end pass without a refilter.
                c.filterLayer_ = layer;
                b2Body* target = c.body_ ? c.body_->body_ : staticBody;
                detail::buildFixtures(c, *target, p, c.fixtures_);
                c.builtPosition_ = p.position;
                c.builtAngle_ = p.angle;
                c.builtScale_ = p.scale;
                if (c.body_) c.body_->massDirty_ = true;
            }
            c.shapeDirty_ = false;
        }
        // Still different only when the fixtures were kept. Refilter makes Box2D ask ShouldCollide
        // again about their contacts.
        if (layer != c.filterLayer_) {
            c.filterLayer_ = layer;
            for (b2Fixture* f : c.fixtures_) f->Refilter();
        }
    }

    // The order matters: bodies come before colliders, which need them to attach to, and masses
    // come last, as building or detaching fixtures flags them.
    void sync() {
        if (matrixVersion != PhysicsLayers::matrixVersion()) {
            matrixVersion = PhysicsLayers::matrixVersion();
            for (Collider* c : colliders)
                for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
        for (RigidBody* rb : bodies) {
            if (!rb->body_) {
                createBody(*rb);
                continue;
            }
            Entity& e = rb->entity();
            const std::uint64_t key = chainKeys(&e, nullptr).placement;
            // endStep() stores a new key after its own writes, so a difference here comes from a
            // write made elsewhere on the Entity or an ancestor.
            if (key == rb->poseKey_) continue;
            rb->poseKey_ = key;
            const Vec3 p = e.position();
            const b2Vec2 to(p.x, p.y);
            const float angle = e.eulerAngles().z * math::kDegToRad;
            // A write may have changed only the scale or stored the same pose; the body is then
            // left where it is.
            if (!sameVec(to, rb->body_->GetPosition()) || angle != rb->body_->GetAngle())
                rb->body_->SetTransform(to, angle);
        }
        for (Collider* c : colliders) syncCollider(*c);
        for (RigidBody* rb : bodies)
            if (rb->massDirty_) applyMass(*rb);
        structureDirty = false;
        syncedEpoch = Entity::transformEpoch();
    }

    // Keeps queries cheap when nothing changed since the last sync. With autoSync off, a query
    // sees the world as the last sync or step left it.
    void ensureSynced(bool autoSync) {
        if (!autoSync) return;
        if (structureDirty || syncedEpoch != Entity::transformEpoch() ||
            matrixVersion != PhysicsLayers::matrixVersion())
            sync();
    }

    // --- the step
    void beginStep(float dt) {
        // Needs sync() to have run just before, as each listed body must have its Box2D body by
        // now. dt must not be zero, since moves are divided by it.
        for (RigidBody* rb : bodies) {
            b2Body* b = rb->body_;
            rb->stepStartPosition_ = {b->GetPosition().x, b->GetPosition().y};
            rb->stepStartAngle_ = b->GetAngle();
            const bool isStatic = rb->type_ == BodyType::Static;
            if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
                // Saved before the move overwrites them; endStep() puts them back.
                rb->velocityBeforeMove_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
                rb->angularVelocityBeforeMove_ = b->GetAngularVelocity();
            }
            if (isStatic) {
                // A static body is placed, not swept.
                if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
                    // A move may set just one of position and rotation; the other keeps its
                    // current value.
                    b2Vec2 to = rb->hasMovePosition_
                                    ? b2Vec2(rb->movePosition_.x, rb->movePosition_.y)
                                    : b->GetPosition();
                    float angle =
                        rb->hasMoveRotation_ ? rb->moveRotation_ * math::kDegToRad : b->GetAngle();
                    b->SetTransform(to, angle);
                }
            } else {
                if (rb->hasMovePosition_) {
                    b2Vec2 d(rb->movePosition_.x - b->GetPosition().x,
                             rb->movePosition_.y - b->GetPosition().y);
                    // The velocity that covers the distance in one step: from x = 1 to x = 2 with
                    // dt = 0.02 it is 50. The solver still applies gravity, drag and contacts, so
                    // a dynamic body can end up elsewhere.
                    b->SetLinearVelocity(b2Vec2(d.x / dt, d.y / dt));
                }
                if (rb->hasMoveRotation_)
                    b->SetAngularVelocity((rb->moveRotation_ * math::kDegToRad - b->GetAngle()) /
                                          dt);
                b2Vec2 v = b->GetLinearVelocity();
                // Comes after the moves, so a frozen axis wins over a requested move along it.
                if (rb->freezeX_ || rb->freezeY_) {
                    if (rb->freezeX_) v.x = 0.0f;
                    if (rb->freezeY_) v.y = 0.0f;
                    b->SetLinearVelocity(v);
                }
            }
            // Taken after moves and freezes, so contact events report the speed the body really
            // entered the step with.
            rb->stepStartVelocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
        }
    }

    void endStep() {
        // Restores velocities, enforces frozen axes, then writes poses back. The freeze has to
        // come before the comparison with the start pose, or an Entity would receive a push that
        // was undone.
        for (RigidBody* rb : bodies) {
            b2Body* b = rb->body_;
            const bool moved = rb->hasMovePosition_ || rb->hasMoveRotation_;
            if (moved && rb->type_ != BodyType::Static) {
                b2Vec2 v = b->GetLinearVelocity();
                // The move speed was only a means to reach the target. Left in place, the body
                // would coast on at that speed in the next step.
                if (rb->hasMovePosition_)
                    v.Set(rb->velocityBeforeMove_.x, rb->velocityBeforeMove_.y);
                b->SetLinearVelocity(v);
                if (rb->hasMoveRotation_) b->SetAngularVelocity(rb->angularVelocityBeforeMove_);
            }
            // A requested move lasts for a single step, for static bodies too.
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            if (rb->freezeX_ || rb->freezeY_) {
                b2Vec2 p = b->GetPosition();
                b2Vec2 v = b->GetLinearVelocity();
                // Zeroing the velocity beforehand is not enough, as contacts can still push the
                // body during the step, so the axis returns to its starting value.
                if (rb->freezeX_) {
                    p.x = rb->stepStartPosition_.x;
                    v.x = 0.0f;
                }
                if (rb->freezeY_) {
                    p.y = rb->stepStartPosition_.y;
                    v.y = 0.0f;
                }
                if (!sameVec(p, b->GetPosition())) b->SetTransform(p, b->GetAngle());
                b->SetLinearVelocity(v);
            }
            const b2Vec2 start(rb->stepStartPosition_.x, rb->stepStartPosition_.y);
            const bool posChanged = !sameVec(b->GetPosition(), start);
            const bool angleChanged = b->GetAngle() != rb->stepStartAngle_;
            // Bodies that did not move leave their Entity unwritten, so its transform version does
            // not change because of the step.
            if (!posChanged && !angleChanged) continue;
            Entity& e = rb->entity();
            if (posChanged) e.setPositionXY({b->GetPosition().x, b->GetPosition().y});
            if (angleChanged) {
                // Only z is simulated; x and y keep what the Entity had.
                Vec3 euler = e.eulerAngles();
                euler.z = b->GetAngle() * math::kRadToDeg;
                e.setEulerAngles(euler);
            }
            // Marks the step's own write as known. Without it the next sync would take it for a
            // write by code and compare the pose again.
            rb->poseKey_ = chainKeys(&e, nullptr).placement;
        }
        // The same for the whole world: a query made right after the step need not sync unless
        // something is written in between.
        syncedEpoch = Entity::transformEpoch();
    }

    // Turns Box2D's contact list into one entry per pair of touching colliders, in creation order,
    // so that events do not depend on the order in which Box2D found the contacts.
    void collectContacts() {
        stepContacts.clear();
        stepPairs.clear();
        std::uint32_t order = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext(), ++order) {
            // The list also holds pairs whose bounding boxes overlap without the shapes touching.
            if (!c->IsTouching()) continue;
            Collider* a = detail::colliderOf(c->GetFixtureA());
            Collider* b = detail::colliderOf(c->GetFixtureB());
            if (!a || !b || a == b) continue;
            const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
            // Older collider first, so that contacts reported as (A, B) and as (B, A) count as the
            // same pair.
            if (a->sequence() > b->sequence()) std::swap(a, b);
            stepContacts.push_back({a, b, trigger, c, order});
        }
        // Brings the contacts of a pair next to each other, which the grouping below and the index
        // ranges in contactPoints() rely on.
        std::sort(stepContacts.begin(), stepContacts.end(),
                  [](const StepContact& x, const StepContact& y) {
                      if (x.a->sequence() != y.a->sequence())
                          return x.a->sequence() < y.a->sequence();
                      if (x.b->sequence() != y.b->sequence())
                          return x.b->sequence() < y.b->sequence();
                      return x.order < y.order;
                  });
        for (std::uint32_t i = 0; i < stepContacts.size(); ++i) {
            const StepContact& sc = stepContacts[i];
            // Sorted contacts (1, 2), (1, 2), (1, 5) become two pairs: the first starts at 0 with
            // a count of 2, the second at 2 with a count of 1.
            if (!stepPairs.empty() && stepPairs.back().a == sc.a && stepPairs.back().b == sc.b) {
                ++stepPairs.back().contactCount;
                // One sensor contact is enough to make the whole pair a trigger pair.
                stepPairs.back().trigger = stepPairs.back().trigger || sc.trigger;
                continue;
            }
            stepPairs.push_back({sc.a, sc.b, sc.trigger, i, 1});
        }
    }

    void step(float dt) {
        {
            FrameProfiler::Detail detail("physics", "sync");
            sync();
            beginStep(dt);
        }
        {
            FrameProfiler::Detail detail("physics", "box2d");
            // Pairs for bodies teleported or retyped since the last step are found now, so
            // that this step already sees their contacts.
            const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
            world.Step(dt, kVelocityIterations, kPositionIterations);
        }
        {
            FrameProfiler::Detail detail("physics", "contacts");
            endStep();
            collectContacts();
            tracker.endStep(stepPairs, *this);
        }
        FrameProfiler::Detail detail("physics", "dispatch");
        // Runs after the simulation and the bookkeeping are finished. Box2D cannot create or
        // destroy bodies during Step, while handlers called from here may switch components on and
        // off.
        tracker.dispatch();
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(scene), impl_(std::make_unique<Impl>(scene)) {}

// Defined here, where Impl is complete, as the unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    return scene.system<PhysicsWorld>();
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world.SetGravity({g.x, g.y});
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

void PhysicsWorld::fixedStep(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::onSceneUnload() {
    impl_->tracker.clear();
}

bool PhysicsWorld::isTouching(const Collider& a, const Collider& b) const {
    return impl_->tracker.isTouching(a, b);
}

// Counts the components that are on, including those still waiting for a sync to get their Box2D
// body. The shared static body is not counted.
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::touchingPairCount() const {
    return impl_->tracker.pairCount();
}

// ---------------------------------------------------------------- component notifications

void PhysicsWorld::addBody(RigidBody& rb) {
    // No Box2D body is created yet; the next sync does that.
    insertBySequence(impl_->bodies, &rb);
    // Colliders below may have belonged to a body higher up or to the static body until now, and
    // this one is nearer.
    impl_->markColliderSubtree(rb.entity());
    impl_->structureDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    eraseBySequence(impl_->bodies, &rb);
    if (rb.body_) {
        const b2Vec2 v = rb.body_->GetLinearVelocity();
        // Kept in the component, in degrees for the rotation, so that createBody() can start from
        // the same motion if the body is switched on again.
        rb.velocity_ = {v.x, v.y};
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() * math::kRadToDeg;
        // The list is taken over first and the colliders are released by hand, because detach()
        // would erase from it during the loop.
        auto attached = std::move(rb.attached_);
        rb.attached_.clear();
        for (Collider* c : attached) {
            // Must come before DestroyBody, which frees the fixtures of the body and would leave
            // these pointers dangling.
            detail::destroyFixtures(c->fixtures_);
            c->body_ = nullptr;
            c->needsResolve_ = true;
            c->shapeDirty_ = true;
        }
        impl_->world.DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    // Also reaches colliders that were not attached, such as those suspended because this body had
    // no Box2D body.
    impl_->markColliderSubtree(rb.entity());
    impl_->structureDirty = true;
}

void PhysicsWorld::bodyChanged(RigidBody&) {
    impl_->structureDirty = true;
}

// Just registers the collider. Its body is looked up and its fixtures are built at the next sync.
void PhysicsWorld::addCollider(Collider& c) {
    insertBySequence(impl_->colliders, &c);
    c.registered_ = true;
    c.needsResolve_ = true;
    c.shapeDirty_ = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    eraseBySequence(impl_->colliders, &c);
    impl_->detach(c);
    c.registered_ = false;
    impl_->structureDirty = true;
    // Refreshed before each report to the tracker, so that endings caused by a scene unload raise
    // no events.
    impl_->tracker.setSilent(scene().isUnloading());
    impl_->tracker.colliderLeft(c, *impl_);
}

// Concerns the tracker alone; the collider list and the fixtures are handled by removeCollider().
void PhysicsWorld::colliderDestroyed(Collider& c) {
    impl_->tracker.setSilent(scene().isUnloading());
    impl_->tracker.colliderDestroyed(c);
}

void PhysicsWorld::colliderChanged(Collider&) {
    impl_->structureDirty = true;
}

// ---------------------------------------------------------------- queries

Collider* PhysicsWorld::overlapCircle(Vec2 point, float radius, std::uint32_t layerMask,
                                      QueryTriggers triggers) {
    impl_->ensureSynced(autoSync_);
    auto all = detail::overlapCircle(impl_->world, point, radius, layerMask, triggers);
    // Results come in creation order, so this is the oldest collider found, not the one closest to
    // the point.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 point, float radius,
                                                      std::uint32_t layerMask,
                                                      QueryTriggers triggers) {
    impl_->ensureSynced(autoSync_);
    return detail::overlapCircle(impl_->world, point, radius, layerMask, triggers);
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, std::uint32_t layerMask, QueryTriggers triggers) {
    impl_->ensureSynced(autoSync_);
    auto all = detail::overlapPoint(impl_->world, point, layerMask, triggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider*> PhysicsWorld::overlapPointAll(Vec2 point, std::uint32_t layerMask,
                                                     QueryTriggers triggers) {
    impl_->ensureSynced(autoSync_);
    return detail::overlapPoint(impl_->world, point, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                   std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
    impl_->ensureSynced(autoSync_);
    return detail::overlapBox(impl_->world, center, size, angle, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
    impl_->ensureSynced(autoSync_);
    auto hits = detail::raycast(impl_->world, origin, direction, distance, layerMask, triggers);
    if (hits.empty()) return std::nullopt;
    // Hits are sorted nearest first. The full list is gathered even for this single result.
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
    impl_->ensureSynced(autoSync_);
    return detail::raycast(impl_->world, origin, direction, distance, layerMask, triggers);
}

}  // namespace sd
