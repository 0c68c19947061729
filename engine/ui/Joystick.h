#pragma once
// The fixed on-screen joystick: a ring (this Entity's rect) and a knob (a child rect). A finger
// pressing the ring takes it; while that finger moves, the knob follows it, held inside the
// ring, and the axes give the knob's offset as a fraction of the ring's radius (half the
// ring's size), each in -1..1. Offsets within deadZone of the centre count as zero; a finger
// beyond the ring gives a unit direction. Releasing the finger (or resetKnob) centres the knob
// and zeroes the axes. Other fingers are routed on their own, so one can press a button while
// another steers.
//
// On desktops WASD / the arrows / a gamepad's left stick drive the axes while no finger holds
// the joystick (keyboardFallback).
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace sd::ui {

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component,
                 public UiTickable,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public DragHandler {
public:
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    /// Both axes (y up).
    Vec2 direction() const;

    float handleRange = 1.0f;  // knob travel as a fraction of the ring's radius
    float deadZone = 0.0f;     // 0..1 of the radius
    AxisOptions axisOptions = AxisOptions::Both;
    bool keyboardFallback = true;

    RectTransform* handle() const;
    void setHandle(RectTransform* knob);

    /// Knob to the centre and axes to zero. A finger still holding the joystick moves it
    /// again with its next movement.
    void resetKnob();
    bool isHeld() const { return pointer_ >= 0; }
    /// The axes come from keys or a digital pad (keyboardFallback, not a finger): each axis is
    /// exactly -1, 0 or 1 and one at least is not 0. An analog stick is not digital.
    bool isDigital() const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool useDragThreshold() const override { return false; }
    void uiTick(float dt) override;
    void onEnable() override;
    void onDisable() override;

private:
    void follow(Vec2 screen);
    void placeKnob(Vec2 input);
    Vec2 shaped(Vec2 raw) const;

    Vec2 input_;
    int pointer_ = -1;
    EntityRef handle_;
};

}  // namespace sd::ui
