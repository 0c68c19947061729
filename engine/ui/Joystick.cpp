/*
 * Turns one pointer's place on the ring into stored axes and mixes in Input::moveAxis when they
 * are read. A press claims the joystick by pointer id, drags with that id run through follow,
 * shaped and placeKnob, and the matching release zeroes everything. While nobody holds it, uiTick
 * moves the knob to whatever direction() reports.
 */
#include "engine/ui/Joystick.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace sd::ui {

RectTransform* Joystick::handle() const {
    Entity* e = handle_.get();
    return e ? RectTransform::of(*e) : nullptr;
}

void Joystick::setHandle(RectTransform* knob) {
    handle_ = knob ? &knob->entity() : nullptr;
}

// The unused axis is dropped before measuring, so dead zone and clamp judge only what remains: (3,
// 4) becomes (0.6, 0.8), but (1, 0) when Horizontal.
Vec2 Joystick::shaped(Vec2 v) const {
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    const float len = v.length();
    if (len <= deadZone || len == 0.0f) return {};
    if (len > 1.0f) v = v / len;
    return v;
}

Vec2 Joystick::direction() const {
    if (isHeld() || !keyboardFallback) return input_;
    const Vec2 keys = shaped(Input::moveAxis());
    return keys.sqrLength() > 0 ? keys : input_;
}

bool Joystick::isDigital() const {
    if (isHeld() || !keyboardFallback) return false;
    const Vec2 d = Input::moveAxis();
    // Exact comparison on the unshaped axes, so a diagonal (1, 1) counts although direction()
    // scales it to length 1.
    auto step = [](float v) { return v == 0.0f || v == 1.0f || v == -1.0f; };
    return d.sqrLength() > 0 && step(d.x) && step(d.y);
}

void Joystick::follow(Vec2 screen) {
    const RectTransform* ring = RectTransform::of(entity());
    if (!ring) return;
    Vec2 local;
    if (!ring->worldToLocal(screen, local)) return;
    const UiRect r = ring->rect();
    const Vec2 radius = r.size() * 0.5f;
    if (radius.x <= 0 || radius.y <= 0) return;
    // Measured from the rect's centre: 50 right of it on a 200 wide ring gives x = 0.5.
    const Vec2 off = local - r.center();
    input_ = shaped({off.x / radius.x, off.y / radius.y});
    placeKnob(input_);
}

void Joystick::placeKnob(Vec2 input) {
    RectTransform* knob = handle();
    const RectTransform* ring = RectTransform::of(entity());
    if (!knob || !ring) return;
    const Vec2 radius = ring->size() * 0.5f;
    knob->setAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

void Joystick::resetKnob() {
    input_ = {};
    placeKnob({});
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (isHeld() || !CanvasGroup::allowsInteraction(entity())) return;
    pointer_ = e.pointerId;
    follow(e.position);
}

void Joystick::onDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    resetKnob();
}

void Joystick::uiTick(float /*dt*/) {
    if (isHeld() || !keyboardFallback) return;
    placeKnob(direction());
}

void Joystick::onEnable() {
    scene().system<UiSystem>().addTickable(*this);
}

void Joystick::onDisable() {
    // Forgetting the pointer first makes later drags of a finger still down fail the id test.
    pointer_ = -1;
    resetKnob();
    if (auto* ui = scene().findSystem<UiSystem>()) ui->removeTickable(*this);
}

}  // namespace sd::ui
