/*
 * Compares the touching pairs of two successive steps and turns the differences into events, two
 * per pair, one for each side. endStep and colliderLeft only queue events; handlers run later,
 * from dispatch, or from colliderDestroyed when no dispatch is running. Events hold plain collider
 * pointers, which is why a dying collider's events cannot stay in the queue. The receiving Entity
 * is held by an EntityRef together with its activation count, so an event is dropped if that
 * Entity has gone or been switched off since.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Behaviour.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Guard.h"

namespace sd::detail {
namespace {

// Orders pairs by a's creation sequence, then b's. endStep and isTouching both rely on this one
// order.
bool pairLess(const Collider* a1, const Collider* b1, const Collider* a2, const Collider* b2) {
    if (a1->sequence() != a2->sequence()) return a1->sequence() < a2->sequence();
    return b1->sequence() < b2->sequence();
}

}  // namespace

void ContactTracker::endStep(const std::vector<StepPair>& current, ContactSource& source) {
    struct Change {
        Pair pair;
        const StepPair* step;
    };
    std::vector<Change> exits, enters;
    std::vector<Pair> next;
    next.reserve(current.size());
    size_t i = 0, j = 0;
    // Merges two sorted lists in one pass. With old pairs (1,2), (1,4) and new pairs (1,2), (3,5),
    // the pair (1,2) stays, (1,4) exits and (3,5) enters.
    while (i < touching_.size() || j < current.size()) {
        // True when the old pair has no partner in the new list: that list is used up or its next
        // pair sorts later. If neither takeOld nor takeNew holds, both lists are at the same pair.
        const bool takeOld = j == current.size() ||
                             (i < touching_.size() &&
                              pairLess(touching_[i].a, touching_[i].b, current[j].a, current[j].b));
        const bool takeNew = i == touching_.size() ||
                             (j < current.size() &&
                              pairLess(current[j].a, current[j].b, touching_[i].a, touching_[i].b));
        if (takeOld) {
            exits.push_back({touching_[i++], nullptr});
            continue;
        }
        const StepPair& s = current[j++];
        Pair now{s.a, s.b, s.trigger};
        if (takeNew) {
            enters.push_back({now, &s});
        } else {
            // Still touching; a trigger switched to solid (or back) ends one kind and starts the
            // other.
            if (touching_[i].trigger != s.trigger) {
                // The exit carries the old trigger flag and the enter the new one, so each gets
                // its matching event kind.
                exits.push_back({touching_[i], nullptr});
                enters.push_back({now, &s});
            }
            ++i;
        }
        next.push_back(now);
    }
    touching_ = std::move(next);
    // Exits are queued before enters, so a pair that changes kind ends its old contact before the
    // new one starts.
    for (auto& c : exits) queuePair(c.pair, false, source, nullptr);
    for (auto& c : enters) queuePair(c.pair, true, source, c.step);
}

void ContactTracker::colliderLeft(Collider& c, ContactSource& source) {
    std::vector<Pair> ended;
    std::erase_if(touching_, [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        ended.push_back(p);
        return true;
    });
    for (auto& p : ended) queuePair(p, false, source, nullptr);
}

void ContactTracker::colliderDestroyed(Collider& c) {
    // It left the world in onDisable; this only guards against a stale pair.
    std::erase_if(touching_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
    if (dispatching_) return;  // the running dispatch delivers them while c is still valid
    std::vector<Event> mine;
    // Takes the events out of the queue before delivering them, since a handler may cause new
    // events to be queued during the loop below.
    std::erase_if(queue_, [&](Event& e) {
        if (e.self != &c && e.other != &c) return false;
        mine.push_back(std::move(e));
        return true;
    });
    for (auto& e : mine) deliver(e);
}

void ContactTracker::dispatch() {
    // A call from inside a handler returns here; the outer loop picks up whatever was queued.
    if (dispatching_) return;
    dispatching_ = true;
    while (!queue_.empty()) {
        // Each round works on its own list, because a push into queue_ during delivery could
        // reallocate the storage being iterated.
        auto round = std::move(queue_);
        queue_.clear();
        for (auto& e : round) deliver(e);
    }
    dispatching_ = false;
}

bool ContactTracker::isTouching(const Collider& a, const Collider& b) const {
    const Collider* lo = a.sequence() < b.sequence() ? &a : &b;
    const Collider* hi = lo == &a ? &b : &a;
    // The search key is captured by the lambda, so the 0 is only a placeholder. The result is the
    // first pair not below the wanted one, hence the equality check afterwards.
    auto it = std::lower_bound(touching_.begin(), touching_.end(), 0,
                               [&](const Pair& p, int) { return pairLess(p.a, p.b, lo, hi); });
    return it != touching_.end() && it->a == lo && it->b == hi;
}

void ContactTracker::clear() {
    touching_.clear();
    queue_.clear();
}

void ContactTracker::queuePair(const Pair& p, bool enter, ContactSource& source,
                               const StepPair* stepPair) {
    // An enter uses velocities from before the step, as the collision response has already altered
    // the current ones; an exit uses those after it.
    const Vec2 va = source.velocityOf(*p.a, enter), vb = source.velocityOf(*p.b, enter);
    const Kind kind = p.trigger ? (enter ? Kind::TriggerEnter : Kind::TriggerExit)
                                : (enter ? Kind::CollisionEnter : Kind::CollisionExit);
    std::vector<ContactPoint> forA;
    if (!p.trigger && enter && stepPair) source.contactPoints(*stepPair, forA);
    std::vector<ContactPoint> forB = forA;
    // The source gives normals pointing towards a, so b's copy is flipped to point towards b.
    for (auto& cp : forB) cp.normal = -cp.normal;
    // Relative velocity is the other side's minus one's own: with va = (3,0) and vb = (1,0), a
    // gets (-2,0) and b gets (2,0).
    queueSide(kind, *p.a, *p.b, std::move(forA), vb - va);
    queueSide(kind, *p.b, *p.a, std::move(forB), va - vb);
}

void ContactTracker::queueSide(Kind kind, Collider& self, Collider& other,
                               std::vector<ContactPoint> points, Vec2 relativeVelocity) {
    Entity& e = self.entity();
    queue_.push_back(Event{kind, &self, &other, EntityRef(&e), e.activationCount(),
                           std::move(points), relativeVelocity});
}

void ContactTracker::deliver(const Event& e) {
    if (silent_) return;
    Entity* ent = e.receiver.get();  // null once destroyed or marked for destruction
    auto stillThere = [&] {
        // A changed count means the Entity was reactivated after the event was queued, so the
        // event belongs to an earlier activation.
        return ent && !ent->isDestroyed() && ent->activeInHierarchy() &&
               ent->activationCount() == e.activation;
    };
    if (!stillThere()) return;
    // Snapshot: handlers may add components to the Entity.
    const std::vector<Behaviour*> targets = ent->getComponents<Behaviour>();
    const bool solid = e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit;
    Collision collision;
    if (solid) {
        collision.collider = e.other;
        collision.entity = &e.other->entity();
        collision.rigidBody = e.other->attachedRigidBody();
        collision.thisCollider = e.self;
        collision.contacts = e.contacts;
        collision.relativeVelocity = e.relativeVelocity;
    }
    for (Behaviour* b : targets) {
        // Checked again before each handler, as the previous one may have destroyed or deactivated
        // the Entity.
        if (!stillThere()) return;
        if (!b->isActiveAndEnabled()) continue;
        // A throwing handler ends that call only (Guard.h); the dispatch goes on.
        FrameProfiler::Detail detail("contact", typeid(*b));
        switch (e.kind) {
            case Kind::TriggerEnter:
                guardedCall("onTriggerEnter", [&] { b->onTriggerEnter(*e.other); });
                break;
            case Kind::TriggerExit:
                guardedCall("onTriggerExit", [&] { b->onTriggerExit(*e.other); });
                break;
            case Kind::CollisionEnter:
                guardedCall("onCollisionEnter", [&] { b->onCollisionEnter(collision); });
                break;
            case Kind::CollisionExit:
                guardedCall("onCollisionExit", [&] { b->onCollisionExit(collision); });
                break;
        }
    }
}

}  // namespace sd::detail
