/*
 * Turns a destination into motion: a search stores waypoints, updateState measures a position
 * against them and yields the wanted velocity, and one of two steps spends it. Without a usable
 * body frameStep walks the transform; with one it only turns, and physicsStep sets the body's
 * velocity. Both steps share path_, waypoint_ and desired_, so each calls updateState with the
 * current position before using them. searchBeforeStep or deferSearch may settle the frame's
 * search first; frameStep honours that decision and then clears it.
 */
#include "engine/nav/NavFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavSeeker.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace sd {
namespace {

constexpr float kExactReach = 1e-4f;  // transform moves land exactly on waypoints
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

void NavFollower::setDestination(Vec2 destination) {
    // Only the first destination makes a search due at once. Later changes wait for repathRate, so
    // a target updated every frame does not cause a search every frame.
    if (!hasDestination_) searchDue_ = true;
    destination_ = destination;
    hasDestination_ = true;
}

// A driven body is not stopped here; the next physicsStep sees no destination and zeroes its
// velocity.
void NavFollower::clearDestination() {
    hasDestination_ = false;
    path_ = {};
    waypoint_ = 0;
    remaining_ = kInfinity;
    reachedEnd_ = false;
    desired_ = {};
}

void NavFollower::searchPath() {
    if (!hasDestination_) return;
    const Vec2 from = entity().position().xy();
    if (auto* seeker = entity().getComponent<NavSeeker>())
        path_ = seeker->search(from, destination_);
    else if (NavGrid* grid = NavGrid::active(scene()))
        path_ = grid->findPath(from, destination_);
    else
        path_ = {};
    // Point 0 is where the search started, so the follower heads for point 1 when there is one.
    waypoint_ = path_.points.size() > 1 ? 1 : 0;
    sinceSearch_ = 0.0f;
    searchDue_ = false;
    updateState(from, kExactReach);
}

void NavFollower::updateState(Vec2 position, float reach) {
    desired_ = {};
    const auto& pts = path_.points;
    if (pts.empty()) {
        remaining_ = kInfinity;
        reachedEnd_ = false;
        return;
    }
    // The advance stops at the last point, which keeps waypoint_ a valid index and the end always
    // measured.
    const size_t last = pts.size() - 1;
    while (waypoint_ < last && Vec2::distance(position, pts[waypoint_]) <= reach) ++waypoint_;
    remaining_ = Vec2::distance(position, pts[waypoint_]);
    for (size_t k = waypoint_ + 1; k <= last; ++k) remaining_ += Vec2::distance(pts[k - 1], pts[k]);
    reachedEnd_ = remaining_ <= endReachedDistance;
    if (reachedEnd_ || maxSpeed <= 0.0f) return;
    const Vec2 to = pts[waypoint_] - position;
    const float len = to.length();
    if (len < 1e-6f) return;
    float speed = maxSpeed;
    // With maxSpeed 4, slowdownDistance 2 and 0.5 remaining, the speed is 4 * 0.25 = 1.
    if (slowdownDistance > 0.0f) speed *= std::min(1.0f, remaining_ / slowdownDistance);
    desired_ = to / len * speed;
}

RigidBody* NavFollower::drivingBody() const {
    RigidBody* rb = entity().getComponent<RigidBody>();
    return rb && rb->isActiveAndEnabled() && rb->bodyType() != BodyType::Static ? rb : nullptr;
}

void NavFollower::turnTowards(Vec2 direction, float dt) {
    if (direction.sqrLength() < 1e-12f) return;
    Vec3 euler = entity().eulerAngles();
    const float target = math::angleOf(direction) - 90.0f;  // +y along the path
    if (math::deltaAngle(euler.z, target) == 0.0f) return;
    euler.z = math::moveTowardsAngle(euler.z, target, rotationSpeed * dt);
    entity().setEulerAngles(euler);
}

void NavFollower::searchBeforeStep() {
    searchPath();
    decided_ = searchedNow_ = true;
    waited_ = 0;
}

void NavFollower::deferSearch() {
    searchDue_ = true;  // the frame's search budget is spent: searched in a coming frame
    decided_ = true;
    searchedNow_ = false;
    ++waited_;
}

void NavFollower::frameStep(float dt) {
    if (!hasDestination_) {
        decided_ = searchedNow_ = false;
        return;
    }
    // A search made just before this step counts as made at its start (sinceSearch_ stays 0).
    if (!searchedNow_) sinceSearch_ += dt;
    // A search the system deferred must not run here, or the frame's budget would be exceeded.
    if (!decided_ && canSearch && (searchDue_ || sinceSearch_ >= repathRate)) searchPath();
    decided_ = searchedNow_ = false;
    const Vec2 position = entity().position().xy();
    if (drivingBody()) {
        // The body moves at the physics steps; here the heading follows.
        updateState(position, std::max(0.05f, maxSpeed * Time::fixedDeltaTime() * 1.5f));
        if (canMove && canRotate) turnTowards(desired_, dt);
        return;
    }
    updateState(position, kExactReach);
    if (!canMove || reachedEnd_ || desired_.sqrLength() == 0.0f) return;

    // Walk along the path by this frame's distance, never past the point where the end
    // counts as reached.
    float budget = desired_.length() * dt;
    // With 1.0 remaining and endReachedDistance 0.2 the walk may cover 0.8001. The tiny surplus
    // makes the final updateState count the end as reached despite rounding.
    budget = std::min(budget, std::max(0.0f, remaining_ - endReachedDistance + kExactReach));
    const auto& pts = path_.points;
    Vec2 p = position, heading = desired_;
    // One frame may pass several corners: with a budget of 0.5 and a waypoint 0.3 away, 0.2 is
    // left for the next segment.
    while (budget > 0.0f && waypoint_ < pts.size()) {
        const Vec2 seg = pts[waypoint_] - p;
        const float len = seg.length();
        if (len <= budget) {
            p = pts[waypoint_];
            budget -= len;
            if (len > 1e-6f) heading = seg;
            // Leaving before the increment keeps waypoint_ inside the path.
            if (waypoint_ + 1 == pts.size()) break;
            ++waypoint_;
        } else {
            p += seg / len * budget;
            heading = seg;
            budget = 0.0f;
        }
    }
    entity().setPositionXY(p);
    updateState(p, kExactReach);
    if (canRotate) turnTowards(heading, dt);
}

// Zeroes the velocity only if this follower was driving, so an idle follower does not keep
// cancelling pushes from collisions.
void NavFollower::stopDriving() {
    if (!drivingBody_) return;
    drivingBody_ = false;
    if (RigidBody* rb = entity().getComponent<RigidBody>()) rb->setVelocity({});
}

void NavFollower::physicsStep(float dt) {
    RigidBody* rb = drivingBody();
    if (!rb) {
        drivingBody_ = false;
        return;
    }
    if (!hasDestination_ || !canMove) {
        stopDriving();
        return;
    }
    // The reach is one and a half steps of travel, at least 0.05. At maxSpeed 4 and dt 0.02 that
    // is 0.12 against a step of 0.08, so a body need not hit a corner exactly.
    updateState(entity().position().xy(), std::max(0.05f, maxSpeed * dt * 1.5f));
    if (reachedEnd_ || desired_.sqrLength() == 0.0f) {
        stopDriving();
        return;
    }
    Vec2 v = desired_;
    // Caps the speed so that one step ends just inside the reach: 0.25 remaining,
    // endReachedDistance 0.2 and dt 0.02 allow about 2.5.
    const float maxStep = std::max(0.0f, remaining_ - endReachedDistance + kExactReach) / dt;
    if (v.length() > maxStep) v = v.normalized() * maxStep;
    rb->setVelocity(v);
    drivingBody_ = true;
}

void NavFollower::onEnable() {
    // A destination survives being disabled while the path does not, so a new search is due at
    // once.
    searchDue_ = hasDestination_;
    NavSystem::of(scene()).addFollower(*this);
}

void NavFollower::onDisable() {
    stopDriving();
    // A pooled agent comes back elsewhere: its old path means nothing there.
    path_ = {};
    waypoint_ = 0;
    remaining_ = kInfinity;
    reachedEnd_ = false;
    desired_ = {};
    if (NavSystem* sys = scene().findSystem<NavSystem>()) sys->removeFollower(*this);
}

}  // namespace sd
