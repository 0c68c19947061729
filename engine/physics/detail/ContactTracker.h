#pragma once
// Keeps the set of touching collider pairs between physics steps, turns its changes into
// enter/exit events and delivers them to Behaviours (the rules are in PhysicsWorld.h).
// Knows nothing of Box2D: the world hands it the touching pairs found after each step.
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Entity.h"

namespace sd {
class Collider;
}

namespace sd::detail {

/// A touching pair after a step; a is the older collider (lower creation sequence).
struct StepPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    /// Which of the world's step contacts belong to the pair (for contact points).
    std::uint32_t firstContact = 0;
    std::uint32_t contactCount = 0;
};

/// What the tracker asks the world about a pair when it builds a collision event.
class ContactSource {
public:
    virtual ~ContactSource() = default;
    /// Contact points of the pair, normals pointing towards pair.a.
    virtual void contactPoints(const StepPair& pair, std::vector<ContactPoint>& out) = 0;
    /// Velocity of the collider's body (zero without one), before or after the last step.
    virtual Vec2 velocityOf(const Collider& c, bool beforeStep) = 0;
};

class ContactTracker {
public:
    /// The step found `current` (sorted by pair, no duplicates): queues the exits and enters.
    void endStep(const std::vector<StepPair>& current, ContactSource& source);
    /// A collider left the world: its pairs end now, exits are queued for both sides.
    void colliderLeft(Collider& c, ContactSource& source);
    /// A collider is being destroyed: events that name it are delivered now (unless a
    /// dispatch is running, which delivers them before it returns).
    void colliderDestroyed(Collider& c);
    /// Delivers every queued event, including those queued by the handlers meanwhile.
    void dispatch();

    bool isTouching(const Collider& a, const Collider& b) const;
    int pairCount() const { return static_cast<int>(touching_.size()); }
    /// Drops everything without delivering (scene unload).
    void clear();
    void setSilent(bool silent) { silent_ = silent; }

private:
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Pair {
        Collider* a;
        Collider* b;
        bool trigger;
    };
    struct Event {
        Kind kind;
        Collider* self;
        Collider* other;
        EntityRef receiver;
        std::uint32_t activation;
        std::vector<ContactPoint> contacts;
        Vec2 relativeVelocity;
    };

    void queuePair(const Pair& p, bool enter, ContactSource& source, const StepPair* stepPair);
    void queueSide(Kind kind, Collider& self, Collider& other, std::vector<ContactPoint> points,
                   Vec2 relativeVelocity);
    void deliver(const Event& e);

    std::vector<Pair> touching_;  // sorted by (a, b) creation sequence
    std::vector<Event> queue_;
    bool dispatching_ = false;
    bool silent_ = false;
};

}  // namespace sd::detail
