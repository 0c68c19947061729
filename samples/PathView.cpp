/*
 * Redraws the rest of a follower's route after each frame's updates, from its present position to
 * the end, and keeps the optional marker on the destination.
 */
#include "samples/PathView.h"

#include <vector>

#include "engine/nav/NavFollower.h"
#include "engine/render/LineRenderer.h"

namespace sd::samples {

void PathView::lateUpdate() {
    auto* line = entity().getComponent<LineRenderer>();
    Entity* f = follower.get();
    auto* nav = f ? f->getComponent<NavFollower>() : nullptr;
    if (!line || !nav) return;
    std::vector<Vec3> pts;
    if (nav->hasPath() && !nav->reachedEndOfPath()) {
        const auto& path = nav->path().points;
        const Vec3 here = f->position();
        // The waypoints still ahead are those nearer to the end (along the path) than the
        // follower is.
        std::vector<float> toEnd(path.size(), 0.0f);
        // Sums leg lengths backwards from the end, where the distance is 0. It needs at least one
        // point, as size() - 1 is unsigned.
        for (std::size_t i = path.size() - 1; i-- > 0;)
            toEnd[i] = toEnd[i + 1] + Vec2::distance(path[i], path[i + 1]);
        // For points at x = 0, 3 and 5, toEnd is 5, 2, 0; with 2.5 remaining, the first point is
        // passed and drawing resumes at x = 3. The small tolerance also drops a waypoint the
        // follower is standing on.
        std::size_t first = 0;
        while (first < path.size() && toEnd[first] >= nav->remainingDistance() - 1e-3f) ++first;
        pts.push_back({here.x, here.y, 0});
        for (std::size_t i = first; i < path.size(); ++i) pts.push_back({path[i].x, path[i].y, 0});
    }
    // Without a path, or after arrival, the list is empty and this clears the old line.
    line->setPositions(std::move(pts));
    if (Entity* m = marker.get()) {
        m->setActive(nav->hasDestination() && !nav->reachedEndOfPath());
        const Vec2 d = nav->destination();
        m->setLocalPosition({d.x, d.y, 0});
    }
}

}  // namespace sd::samples
