/*
 * Turns a value and a size into the handle's anchors on its track, and pointer positions back into
 * a value. Each value change goes through set(), which clamps, snaps, moves the handle and then
 * notifies. uiLayout() repeats updateVisuals() so that a change to the public direction field also
 * shows.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

namespace sd::ui {
namespace {

bool reversed(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}
int axisOf(ScrollbarDirection d) {
    return d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft ? 0 : 1;
}

}  // namespace

RectTransform* Scrollbar::handleRect() const {
    Entity* e = handle_.get();
    return e ? RectTransform::of(*e) : nullptr;
}

void Scrollbar::setHandleRect(RectTransform* rt) {
    handle_ = rt ? &rt->entity() : nullptr;
    updateVisuals();
}

void Scrollbar::set(float v, bool notify) {
    if (std::isnan(v)) v = 0;
    v = math::clamp01(v);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. The test also keeps the divisor above zero.
    if (steps_ > 1)
        v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    // Compared after snapping, so small moves within one step raise no event.
    if (v == value_) return;
    value_ = v;
    // The handle moves first, so listeners find it in its new place.
    updateVisuals();
    if (notify) onValueChanged_.invoke(value_);
}

void Scrollbar::setValue(float v) {
    set(v, true);
}
void Scrollbar::setValueWithoutNotify(float v) {
    set(v, false);
}

void Scrollbar::setSize(float s) {
    size_ = std::isnan(s) ? 0.0f : math::clamp01(s);
    updateVisuals();
}

// Snaps the current value to the new steps at once and notifies if that changes it.
void Scrollbar::setNumberOfSteps(int n) {
    steps_ = n;
    set(value_, true);
}

bool Scrollbar::trackFraction(Vec2 screen, float& f, float& handleCenter) const {
    const RectTransform* h = handleRect();
    const RectTransform* track = h ? h->parentRect() : RectTransform::of(entity());
    if (!track) return false;
    Vec2 local;
    if (!track->worldToLocal(screen, local)) return false;
    const UiRect r = track->rect();
    const int axis = axisOf(direction);
    const float len = axis == 0 ? r.width : r.height;
    if (len <= 0) return false;
    f = axis == 0 ? (local.x - r.x) / len : (local.y - r.y) / len;
    // handleCenter is not flipped, as value_ already runs in the bar's direction.
    if (reversed(direction)) f = 1 - f;
    // The centre travels over what the handle leaves free: with size 0.2 it goes from 0.1 at value
    // 0 to 0.9 at value 1.
    handleCenter = value_ * (1 - size_) + size_ * 0.5f;
    return true;
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    float f = 0, centre = 0;
    if (!trackFraction(e.position, f, centre)) return;
    const bool onHandle = std::fabs(f - centre) <= size_ * 0.5f;
    // Remembers where the handle was grabbed, so it does not jump to centre on the pointer when a
    // drag starts.
    grabOffset_ = onHandle ? f - centre : 0.0f;
    // Solves the centre formula for the value: f = 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75. A
    // full-size handle has no travel and would divide by zero.
    if (!onHandle && size_ < 1) setValue((f - size_ * 0.5f) / (1 - size_));
}

void Scrollbar::onDrag(const PointerEvent& e) {
    if (!isInteractable() || size_ >= 1) return;
    float f = 0, centre = 0;
    if (!trackFraction(e.position, f, centre)) return;
    // A handle grabbed 0.05 past its centre and dragged to 0.75 gets its centre at 0.7. Results
    // outside 0..1 are clamped in set().
    setValue((f - grabOffset_ - size_ * 0.5f) / (1 - size_));
}

void Scrollbar::uiLayout() {
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    RectTransform* h = handleRect();
    if (!h) return;
    float lo = value_ * (1 - size_);
    float hi = lo + size_;
    // Mirrors the span: value 0.25 with size 0.2 covers 0.2..0.4, reversed 0.6..0.8.
    if (reversed(direction)) {
        const float l = 1 - hi;
        hi = 1 - lo;
        lo = l;
    }
    Vec2 amin{0, 0}, amax{1, 1};
    if (axisOf(direction) == 0) {
        amin.x = lo;
        amax.x = hi;
    } else {
        amin.y = lo;
        amax.y = hi;
    }
    // This runs in every layout pass; writing only real changes keeps it from marking the layout
    // dirty each time.
    if (h->anchorMin() != amin || h->anchorMax() != amax) h->setAnchors(amin, amax);
}

}  // namespace sd::ui
