/*
 * Tests a point against the masks above an Entity, rejecting it at the first active one whose
 * screen rectangle does not contain it.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

namespace sd::ui {

UiRect RectMask::screenRect() const {
    const RectTransform* rt = RectTransform::of(entity());
    if (!rt) return {};
    const auto c = rt->worldCorners();
    // Min and max over the corners give a rotated rect its upright bounding box.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return UiRect::fromMinMax(lo, hi);
}

bool RectMask::passes(const Entity& e, Vec2 p) {
    for (const Entity* a = e.parent(); a; a = a->parent())
        if (const RectMask* m = a->getComponent<RectMask>(); m && m->isActiveAndEnabled())
            if (!m->screenRect().contains(p)) return false;
    return true;
}

}  // namespace sd::ui
