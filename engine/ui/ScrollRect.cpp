/*
 * Scrolls by moving the content Entity's localPosition and reads the scroll position back from the
 * geometry, so no separate position is stored. Drags, the wheel and linked scrollbars all end in
 * moveContent(), which works in viewport-local units. uiLayout() then pulls the content back into
 * bounds, matches the scrollbars and tells listeners if the normalised position changed. Scrolling
 * through setAxis() does not notify by itself; that waits for uiLayout().
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace sd::ui {
namespace {

RectTransform* rectOf(const EntityRef& r) {
    Entity* e = r.get();
    return e ? RectTransform::of(*e) : nullptr;
}
float minOf(const UiRect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float sizeOf(const UiRect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

}  // namespace

RectTransform* ScrollRect::content() const {
    return rectOf(content_);
}
void ScrollRect::setContent(RectTransform* rt) {
    content_ = rt ? &rt->entity() : nullptr;
}
RectTransform* ScrollRect::viewport() const {
    RectTransform* v = rectOf(viewport_);
    // Also the fallback when the set viewport no longer yields an Entity or has no RectTransform.
    return v ? v : RectTransform::of(entity());
}
void ScrollRect::setViewport(RectTransform* rt) {
    viewport_ = rt ? &rt->entity() : nullptr;
}

Scrollbar* ScrollRect::horizontalScrollbar() const {
    Entity* e = hbar_.get();
    return e ? e->getComponent<Scrollbar>() : nullptr;
}
Scrollbar* ScrollRect::verticalScrollbar() const {
    Entity* e = vbar_.get();
    return e ? e->getComponent<Scrollbar>() : nullptr;
}

void ScrollRect::linkScrollbar(EntityRef& slot, int& listener, Scrollbar* s, int axis) {
    // The old bar must lose its listener before the slot is overwritten, or it would go on
    // scrolling this view.
    if (Entity* old = slot.get())
        if (Scrollbar* b = old->getComponent<Scrollbar>())
            b->onValueChanged().removeListener(listener);
    slot = s ? &s->entity() : nullptr;
    listener = 0;
    if (s)
        listener = s->onValueChanged().addListener([this, axis](float v) {
            // Ignores values that arrive while syncScrollbars() is writing to the bars, so a bar
            // cannot push back at the content it is being matched to.
            if (!syncing_) setAxis(axis, v);
        });
    // The new bar takes on the content's position; the content does not jump to the bar's value.
    syncScrollbars();
}

void ScrollRect::setHorizontalScrollbar(Scrollbar* s) {
    linkScrollbar(hbar_, hListener_, s, 0);
}
void ScrollRect::setVerticalScrollbar(Scrollbar* s) {
    linkScrollbar(vbar_, vListener_, s, 1);
}

UiRect ScrollRect::viewBounds() const {
    const RectTransform* v = viewport();
    return v ? v->rect() : UiRect{};
}

UiRect ScrollRect::contentBounds() const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return {};
    // Starts inside out, so the first corner sets both ends. Scaled or rotated content is measured
    // by its bounding box in viewport space.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 w : c->worldCorners()) {
        Vec2 l;
        v->worldToLocal(w, l);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    return UiRect::fromMinMax(lo, hi);
}

Vec2 ScrollRect::normalizedPosition() const {
    const UiRect cb = contentBounds(), vb = viewBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float cs = sizeOf(cb, axis), vs = sizeOf(vb, axis);
        float n;
        // Content that fits has no range to divide by. It reports 1 when its lower edge lies below
        // the view's, otherwise 0.
        if (cs <= vs + 1e-3f) {
            n = minOf(vb, axis) > minOf(cb, axis) + 1e-3f ? 1.0f : 0.0f;
        } else {
            // With a view from -200 to 200 and content 1000 long, a content edge at -200 gives 0
            // and one at -800 gives 600 / 600 = 1.
            n = (minOf(vb, axis) - minOf(cb, axis)) / (cs - vs);
        }
        (axis == 0 ? out.x : out.y) = n;
    }
    return out;
}

// The inverse of normalizedPosition(): with 600 hidden and the view's edge at -200, v = 0.25 puts
// the content's edge at -350. The horizontal and vertical flags are not consulted, and without
// clamping v may lie outside 0..1.
void ScrollRect::setAxis(int axis, float v) {
    if (std::isnan(v)) return;
    if (movementType == MovementType::Clamped) v = math::clamp01(v);
    const UiRect cb = contentBounds(), vb = viewBounds();
    const float hidden = sizeOf(cb, axis) - sizeOf(vb, axis);
    // Content that fits has no scroll range, so the request is dropped.
    if (hidden <= 0) return;
    const float target = minOf(vb, axis) - v * hidden;
    const float d = target - minOf(cb, axis);
    moveContent(axis == 0 ? Vec2{d, 0} : Vec2{0, d});
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setAxis(0, p.x);
    setAxis(1, p.y);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) {
    setAxis(0, v);
}
void ScrollRect::setVerticalNormalizedPosition(float v) {
    setAxis(1, v);
}

void ScrollRect::moveContent(Vec2 d) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v || (d.x == 0 && d.y == 0)) return;
    Entity& ce = c->entity();
    Vec2 local = d;
    // A content directly under the viewport already shares its space, so the delta needs no
    // conversion.
    if (Entity* parent = ce.parent(); parent && parent != &v->entity()) {
        // Bring the viewport-space delta into the content's parent space.
        const Vec3 w0 = v->entity().transformPoint({0, 0, 0});
        const Vec3 w1 = v->entity().transformPoint({d.x, d.y, 0});
        // Subtracting two converted points cancels the translation and keeps rotation and scale:
        // under a parent scaled by 2 within the viewport, a delta of 10 becomes 5.
        const Vec3 p0 = parent->inverseTransformPoint(w0), p1 = parent->inverseTransformPoint(w1);
        local = {p1.x - p0.x, p1.y - p0.y};
    }
    const Vec3 lp = ce.localPosition();
    ce.setLocalPosition({lp.x + local.x, lp.y + local.y, lp.z});
    syncScrollbars();
}

// Returns the viewport-space move that brings the content back in bounds, or zero; it moves
// nothing itself.
Vec2 ScrollRect::clampOffset() const {
    if (movementType != MovementType::Clamped) return {};
    const RectTransform* c = content();
    if (!c) return {};
    const UiRect cb = contentBounds(), vb = viewBounds();
    Vec2 off;
    for (int axis = 0; axis < 2; ++axis) {
        float lo = minOf(cb, axis), hi = lo + sizeOf(cb, axis);
        const float vlo = minOf(vb, axis), vhi = vlo + sizeOf(vb, axis);
        const float extra = (vhi - vlo) - (hi - lo);
        if (extra > 0) {
            // Smaller than the view: it may only sit where its pivot puts it.
            const float pivot = axis == 0 ? c->pivot().x : c->pivot().y;
            // Pads the box to the view's length, split by the pivot. Content 100 long at 250..350
            // in a view 0..400 with pivot 1 becomes -50..350, so the offset is 50 and it ends at
            // 300..400, the top.
            lo -= extra * pivot;
            hi += extra * (1 - pivot);
        }
        float o = 0;
        // The box is now at least as long as the view, so a gap can show at one end at most.
        if (lo > vlo)
            o = vlo - lo;
        else if (hi < vhi)
            o = vhi - hi;
        (axis == 0 ? off.x : off.y) = o;
    }
    return off;
}

void ScrollRect::onBeginDrag(const PointerEvent& /*e*/) {
    dragging_ = true;
}

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* v = viewport();
    if (!v || !dragging_) return;
    Vec2 now, before;
    // Converting both points, not the delta alone, turns screen pixels into viewport units with
    // the canvas's scale and flipped axis taken in.
    v->worldToLocal(e.position, now);
    v->worldToLocal(e.position - e.delta, before);
    Vec2 d = now - before;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    moveContent(d);
    // Measured after the move, so a drag past the edge stops exactly there.
    moveContent(clampOffset());
    // Run at once, so listeners hear of the move within this event instead of at the next layout
    // pass.
    uiLayout();
}

void ScrollRect::onEndDrag(const PointerEvent& /*e*/) {
    dragging_ = false;
}

void ScrollRect::onScroll(const PointerEvent& e) {
    Vec2 n = e.scrollDelta;
    if (vertical && !horizontal) {
        // A view that scrolls one way takes the stronger wheel axis, so a sideways wheel still
        // moves a vertical list.
        if (std::fabs(n.x) > std::fabs(n.y)) n.y = n.x;
        n.x = 0;
    } else if (horizontal && !vertical) {
        // Wheel up becomes a negative x, which moves the content right and shows its start.
        if (std::fabs(n.y) > std::fabs(n.x)) n.x = -n.y;
        n.y = 0;
    }
    // Wheel up shows what lies above: the content moves down.
    moveContent({-n.x * scrollSensitivity, -n.y * scrollSensitivity});
    moveContent(clampOffset());
    uiLayout();
}

void ScrollRect::syncScrollbars() {
    if (syncing_) return;
    syncing_ = true;
    const UiRect cb = contentBounds(), vb = viewBounds();
    const Vec2 n = normalizedPosition();
    if (Scrollbar* h = horizontalScrollbar()) {
        // A view of 400 over content of 1000 gives 0.4. Content shorter than the view gives more
        // than 1, which setSize() clamps.
        h->setSize(cb.width > 0 ? vb.width / cb.width : 1);
        h->setValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = verticalScrollbar()) {
        s->setSize(cb.height > 0 ? vb.height / cb.height : 1);
        s->setValueWithoutNotify(n.y);
    }
    syncing_ = false;
}

void ScrollRect::uiLayout() {
    // Catches content or viewport that changed size since the last pass. During a drag onDrag()
    // does the clamping.
    if (!dragging_) moveContent(clampOffset());
    syncScrollbars();
    const Vec2 n = normalizedPosition();
    if (!notifiedOnce_ || n != lastNotified_) {
        // The first pass only records where the content starts.
        const bool first = !notifiedOnce_;
        notifiedOnce_ = true;
        // Stored before the call, so a listener that leads back here is not told the same position
        // again.
        lastNotified_ = n;
        if (!first) onValueChanged_.invoke(n);
    }
}

void ScrollRect::onEnable() {
    scene().system<UiSystem>().addTickable(*this);
}
void ScrollRect::onDisable() {
    // A drag left open would keep uiLayout() from clamping once the view is enabled again.
    dragging_ = false;
    if (auto* ui = scene().findSystem<UiSystem>()) ui->removeTickable(*this);
}

}  // namespace sd::ui
