#pragma once
// The path query of an agent: asks the navigation grid for paths and keeps the last one.
// A NavFollower on the same Entity searches through it (so its path can be inspected here);
// game code may also call search() itself. Uses the given grid, else the scene's active one.
#include "engine/core/Vec2.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"

namespace sd {

class NavGrid;

class NavSeeker : public Component {
public:
    /// The grid's Entity to search on; unset = NavGrid::active(scene).
    void setGridEntity(Entity* e) { gridEntity_ = EntityRef(e); }
    NavGrid* grid() const;

    /// A path between two world points; an empty incomplete path when there is no grid.
    const NavPath& search(Vec2 from, Vec2 to);
    const NavPath& lastPath() const { return last_; }
    int searchCount() const { return searches_; }

private:
    EntityRef gridEntity_;
    NavPath last_;
    int searches_ = 0;
};

}  // namespace sd
