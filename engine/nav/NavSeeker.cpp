/*
 * Looks the grid up again for each query and stores the result, so only the latest path is kept.
 */
#include "engine/nav/NavSeeker.h"

#include "engine/nav/NavGrid.h"
#include "engine/scene/Scene.h"

namespace sd {

NavGrid* NavSeeker::grid() const {
    if (Entity* e = gridEntity_.get()) {
        NavGrid* g = e->getComponent<NavGrid>();
        // A live grid entity without an enabled grid gives null, not the scene's active grid.
        return g && g->isActiveAndEnabled() ? g : nullptr;
    }
    return NavGrid::active(scene());
}

const NavPath& NavSeeker::search(Vec2 from, Vec2 to) {
    ++searches_;
    if (NavGrid* g = grid())
        last_ = g->findPath(from, to);
    else
        last_ = {};
    return last_;
}

}  // namespace sd
