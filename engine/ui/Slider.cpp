/*
 * Keeps a number inside a range and shows it through the anchors of a fill and a handle rect.
 * Pointer input is turned into a 0..1 fraction of the track, mapped to the range and passed to
 * set(), where the value is clamped, stored, drawn and announced, in that order. Every layout pass
 * redraws from the stored value.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

namespace sd::ui {
namespace {

RectTransform* rectOf(const EntityRef& r) {
    Entity* e = r.get();
    return e ? RectTransform::of(*e) : nullptr;
}

bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int axisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}

}  // namespace

RectTransform* Slider::fillRect() const {
    return rectOf(fill_);
}
RectTransform* Slider::handleRect() const {
    return rectOf(handle_);
}
void Slider::setFillRect(RectTransform* rt) {
    fill_ = rt ? &rt->entity() : nullptr;
    updateVisuals();
}
void Slider::setHandleRect(RectTransform* rt) {
    handle_ = rt ? &rt->entity() : nullptr;
    updateVisuals();
}

// Accepts a range given backwards: with min 10 and max 0 the value is clamped to 0..10. NaN
// becomes min_, because NaN never equals itself and would slip past the equality test in set().
float Slider::clampValue(float v) const {
    if (std::isnan(v)) v = min_;
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = math::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    // Stored before the listeners run, so one that reads value() sees the new number, and one that
    // sets the same number again returns early.
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged_.invoke(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    set(value_, true);
    // set() returns early when the value still fits, but its position has moved: 5 is at 0.5 in
    // 0..10 and at 0.25 in 0..20.
    updateVisuals();
}

void Slider::setWholeNumbers(bool w) {
    whole_ = w;
    set(value_, true);
}

float Slider::normalizedValue() const {
    // A range of zero length would divide by zero.
    if (min_ == max_) return 0.0f;
    return math::clamp01(math::inverseLerp(min_, max_, value_));
}

void Slider::setNormalizedValue(float n) {
    setValue(math::lerp(min_, max_, math::clamp01(n)));
}

void Slider::setFromPointer(Vec2 screen) {
    RectTransform* track = nullptr;
    // The handle's parent stays still while the handle moves along it, so it gives a steady frame
    // for a drag.
    if (RectTransform* h = handleRect()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect()) track = f->parentRect();
    if (!track) track = RectTransform::of(entity());
    if (!track) return;
    Vec2 local;
    if (!track->worldToLocal(screen, local)) return;
    const UiRect r = track->rect();
    const int axis = axisOf(direction);
    const float len = axis == 0 ? r.width : r.height;
    if (len <= 0) return;
    // With r.x = -100 and a width of 200, local.x = 50 gives 0.75; RightToLeft turns that into
    // 0.25.
    float n = axis == 0 ? (local.x - r.x) / len : (local.y - r.y) / len;
    n = math::clamp01(n);
    setNormalizedValue(reversed(direction) ? 1 - n : n);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::uiLayout() {
    updateVisuals();
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const int axis = axisOf(direction);
    const bool rev = reversed(direction);
    auto setAxis = [axis](Vec2 v, float x) { return axis == 0 ? Vec2{x, v.y} : Vec2{v.x, x}; };
    if (RectTransform* f = fillRect()) {
        // At n = 0.3 the fill spans 0..0.3, or 0.7..1 when reversed, where the handle sits at 0.7.
        Vec2 amin = setAxis({0, 0}, rev ? 1 - n : 0);
        Vec2 amax = setAxis({1, 1}, rev ? 1 : n);
        if (f->anchorMin() != amin || f->anchorMax() != amax) f->setAnchors(amin, amax);
    }
    if (RectTransform* h = handleRect()) {
        const float at = rev ? 1 - n : n;
        Vec2 amin = setAxis({0, 0}, at), amax = setAxis({1, 1}, at);
        if (h->anchorMin() != amin || h->anchorMax() != amax) h->setAnchors(amin, amax);
    }
}

}  // namespace sd::ui
