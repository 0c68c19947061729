#pragma once
// The navigation graph of a scene: a grid of square cells over a rectangle, held by a
// component on a scene Entity. A cell is blocked when a collider on one of the obstacle
// layers overlaps a circle of obstacleRadius at its centre (by default half a cell, so gaps
// narrower than a cell are never passable and paths keep half a cell from obstacles).
//
// The cells are baked from the physics world when the component turns on (at the end of
// that frame's update, or at the first query, whichever comes first) and again on rebuild();
// obstacles that move later are not seen until then. The rectangle is centred on the
// Entity's position at bake time plus `center`; it does not turn with the Entity.
//
// Paths: A* over the 8 neighbours of a cell; a diagonal step needs both side cells free (no
// corner cutting). A blocked or outside start uses the nearest walkable cell; an unreachable
// goal gives a path to the reachable cell closest to it (NavPath::complete false), found by
// searching towards that cell rather than flooding the grid. With
// smoothPaths, corners that a straight line can skip are dropped.
//
// Units: world units everywhere; cells are counted from the lower-left corner.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

namespace sd {

namespace detail {
class GridSearch;
}
class Scene;

class NavGrid : public Component {
public:
    struct Settings {
        /// Width and height of the rectangle (world units).
        Vec2 size{20.0f, 12.0f};
        /// Offset of the rectangle's centre from the Entity's position.
        Vec2 center{};
        float cellSize = 0.5f;
        /// Layers whose colliders block cells (0 = nothing blocks).
        std::uint32_t obstacleLayers = 0;
        /// Radius of the test circle at each cell centre; negative = half a cell.
        float obstacleRadius = -1.0f;
        /// Whether trigger colliders block too.
        bool triggersBlock = false;
        bool smoothPaths = true;
        /// Most cells one search may expand (0: no cap). Searches already aim at the reachable
        /// cell nearest an unreachable goal, so this only bounds very long detours.
        int searchBudget = 0;
    };

    NavGrid();
    explicit NavGrid(Settings settings);
    ~NavGrid() override;

    const Settings& settings() const { return settings_; }
    /// New settings take effect at the next bake (call rebuild() to bake now).
    void setSettings(Settings settings);

    /// Bakes the cells from the physics world now.
    void rebuild();
    bool isBuilt() const { return built_; }
    /// Changes at every bake.
    std::uint32_t version() const { return version_; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    /// World position of the rectangle's lower-left corner.
    Vec2 origin() const { return origin_; }
    Vec2 cellCenter(int x, int y) const;
    /// The cell containing a world point; false when outside the rectangle.
    bool cellAt(Vec2 world, int& x, int& y) const;
    bool isWalkable(int x, int y) const;
    bool isWalkableAt(Vec2 world) const;
    /// Marks a cell by hand (kept until the next bake).
    void setWalkable(int x, int y, bool walkable);

    /// A path between two world points (bakes first if needed).
    NavPath findPath(Vec2 from, Vec2 to);
    /// True when the straight segment crosses only walkable cells.
    bool lineOfSight(Vec2 from, Vec2 to);

    /// The first grid that is on in the scene, or nullptr.
    static NavGrid* active(Scene& scene);
    /// The scene's grids in creation order; with includeInactive also those switched off.
    /// Kept by the scene's NavSystem: no scan of the scene's Entities.
    static std::vector<NavGrid*> all(Scene& scene, bool includeInactive = false);

    void onEnable() final;
    void onDisable() final;

protected:
    void onAttached() override;
    void onDestroyedInternal() override;

private:
    friend class NavSystem;
    void ensureBuilt();
    Vec2 toCell(Vec2 world) const;

    Settings settings_;
    bool built_ = false;
    bool bakePending_ = false;
    std::uint32_t version_ = 0;
    std::uint64_t cellsVersion_ = 0;  // changes with every change of walkable_
    int columns_ = 0;
    int rows_ = 0;
    Vec2 origin_;
    std::vector<std::uint8_t> walkable_;
    std::unique_ptr<detail::GridSearch> search_;
};

}  // namespace sd
