#pragma once
// Moves its Entity along paths on the navigation grid towards a destination, as a top-down
// ship flies: it turns so that its +y (up) points along the path. Paths are searched when a
// destination is first set and then every repathRate seconds; between searches it follows
// the last path (which ends where the destination was at that search).
//
// Switches (public, read every frame):
//   canMove   - movement; off: the follower neither moves nor turns (paths still refresh).
//   canRotate - the turning switch; off: it moves but keeps its heading.
//   canSearch - path refresh; off: it keeps following the path it has.
//
// Movement: without a RigidBody (or with a static one) the follower moves the transform
// after update (NavSystem), exactly along the path. With a dynamic or kinematic RigidBody it
// sets the body's velocity at each physics step instead, so collisions push it properly, and
// zeroes it once when it stops driving (arrival or canMove off).
//
// Units: world units, seconds, degrees.
#include <limits>

#include "engine/core/Vec2.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

namespace sd {

class RigidBody;

class NavFollower : public Component {
public:
    /// Top speed, world units per second.
    float maxSpeed = 1.0f;
    /// Turning speed, degrees per second.
    float rotationSpeed = 360.0f;
    /// Seconds between path searches.
    float repathRate = 0.5f;
    /// The end counts as reached within this distance (world units).
    float endReachedDistance = 0.2f;
    /// Within this distance of the end the speed falls off linearly (0 = full speed to the end).
    float slowdownDistance = 0.0f;
    bool canMove = true;
    bool canRotate = true;
    bool canSearch = true;

    void setDestination(Vec2 destination);
    void clearDestination();
    bool hasDestination() const { return hasDestination_; }
    Vec2 destination() const { return destination_; }
    /// Searches a path now (also when canSearch is off).
    void searchPath();

    bool hasPath() const { return !path_.points.empty(); }
    const NavPath& path() const { return path_; }
    /// True once within endReachedDistance of the current path's end.
    bool reachedEndOfPath() const { return reachedEnd_; }
    /// Along the path from the current position (infinity without a path).
    float remainingDistance() const { return remaining_; }
    /// The velocity the follower wants now (world units per second), zero when not moving.
    Vec2 desiredVelocity() const { return desired_; }

    void onEnable() final;
    void onDisable() final;

private:
    friend class NavSystem;
    /// One frame: repath when due (unless the system already decided this frame's search),
    /// move, turn.
    void frameStep(float dt);
    /// Whether a search falls due in the frame about to step by dt.
    bool searchDueIn(float dt) const {
        return hasDestination_ && canSearch && (searchDue_ || sinceSearch_ + dt >= repathRate);
    }
    /// The system's decision for this frame, taken before the steps: search now, or wait.
    void searchBeforeStep();
    void deferSearch();
    void physicsStep(float dt);
    /// Advances past waypoints within `reach` and updates remaining_, reachedEnd_, desired_.
    void updateState(Vec2 position, float reach);
    RigidBody* drivingBody() const;
    void turnTowards(Vec2 direction, float dt);
    void stopDriving();

    Vec2 destination_;
    bool hasDestination_ = false;
    NavPath path_;
    size_t waypoint_ = 0;
    float sinceSearch_ = 0.0f;
    bool searchDue_ = false;
    bool decided_ = false;   // this frame's search was settled by the system
    bool searchedNow_ = false;
    int waited_ = 0;         // frames a due search has waited for the budget
    float remaining_ = std::numeric_limits<float>::infinity();
    bool reachedEnd_ = false;
    Vec2 desired_;
    bool drivingBody_ = false;
};

}  // namespace sd
