#pragma once
// Runs the navigation components of a scene. After the Behaviours' update (postUpdate):
// pending grid bakes, then every NavDestinationSetter, then every NavFollower (repath when
// due, move, turn), each in creation order; so a switch or destination set in update takes
// effect the same frame, unless the frame's path-search budget is spent (then the search
// runs first thing in a following frame). At each physics step, before the physics world steps, followers that
// move through a RigidBody set its velocity. Created on first use by the components.
#include <cstdint>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace sd {

class NavDestinationSetter;
class NavFollower;
class NavGrid;

class NavSystem : public SceneSystem {
public:
    explicit NavSystem(Scene& scene) : SceneSystem(scene) {}
    static NavSystem& of(Scene& scene);

    NavGrid* firstGrid() const;
    /// Cells the followers' path searches may expand in one frame before further due searches
    /// wait for the next frame (the first due search of a frame always runs).
    static constexpr std::uint64_t kSearchCellsPerFrame = 4000;
    /// Followers that searched this frame (tests, diagnostics).
    int searchesThisFrame() const { return searchesThisFrame_; }
    /// Every grid of the scene, on or off, in creation order (kept as grids are added and
    /// destroyed, so finding one never scans the scene's Entities).
    const std::vector<NavGrid*>& allGrids() const { return allGrids_; }

    void postUpdate(float dt) override;
    void fixedStep(float dt) override;

private:
    friend class NavGrid;
    friend class NavFollower;
    friend class NavDestinationSetter;

    void addGrid(NavGrid& g);
    void registerGrid(NavGrid& g);
    void unregisterGrid(NavGrid& g);
    void removeGrid(NavGrid& g);
    void addFollower(NavFollower& f);
    void removeFollower(NavFollower& f);
    void addSetter(NavDestinationSetter& s);
    void removeSetter(NavDestinationSetter& s);

    std::vector<NavGrid*> grids_;
    std::vector<NavGrid*> allGrids_;
    int searchesThisFrame_ = 0;
    std::vector<NavFollower*> followers_;
    std::vector<NavDestinationSetter*> setters_;
};

}  // namespace sd
