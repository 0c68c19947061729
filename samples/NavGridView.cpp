/*
 * Mirrors the blocked cells of the NavGrid on the same entity as dot sprites, and rebuilds them
 * all when the grid's version changes.
 */
#include "samples/NavGridView.h"

#include "engine/nav/NavGrid.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "samples/SampleArt.h"
#include "samples/SampleKit.h"

namespace sd::samples {

void NavGridView::lateUpdate() {
    auto* grid = entity().getComponent<NavGrid>();
    // The remembered version keeps the costly rebuild, one entity per blocked cell, from running
    // every frame.
    if (!grid || !grid->isBuilt() || grid->version() == version_) return;
    version_ = grid->version();
    // The dots are children of this holder, so destroying it removes the whole previous set.
    if (Entity* old = entity().findChild("Blocked cells")) old->destroy();
    Entity& dots = scene().createEntity("Blocked cells", &entity());
    // A world position: it cancels the offset inherited from the grid entity. The dots are placed
    // in world space too, since cellCenter is used as a world point.
    dots.setPosition({0, 0, 0});
    const Sprite dot = sampleSprite("dot.svg");
    shown_ = 0;
    for (int y = 0; y < grid->rows(); ++y) {
        for (int x = 0; x < grid->columns(); ++x) {
            if (grid->isWalkable(x, y)) continue;
            Entity& d = scene().createEntity("Cell", &dots);
            const Vec2 c = grid->cellCenter(x, y);
            d.setPosition({c.x, c.y, 0});
            d.setLocalScale({dotScale, dotScale, 1});
            auto& sr = d.addComponent<SpriteRenderer>(dot);
            sr.setColor(palette::kMagenta.withAlpha(0.3f));
            sr.setSortingOrder(-5);
            ++shown_;
        }
    }
}

}  // namespace sd::samples
