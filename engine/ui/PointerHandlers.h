#pragma once
// Interfaces a component implements to receive pointer events (add them next to Behaviour:
// `class KillButton : public sd::Behaviour, public ui::PointerDownHandler, ...`).
//
// Routing: a pointer event goes to the top-most raycast target under the pointer (graphics
// drawn later are on top: later siblings, then children; canvases by sorting order). From
// that Entity the UI walks up the hierarchy to the first Entity with an active component of
// the wanted kind and calls every such component on it, in component order.
//
//   down    when the pointer goes down over the target
//   up      to the Entity that got the down, when that pointer goes up (wherever it is)
//   click   when the pointer goes up over the same click handler it went down on, unless a
//           drag handled by another Entity took the pointer meanwhile
//   begin drag / drag / end drag   to the first drag handler up from the press target, once
//           the pointer moved 10 screen pixels (at once for handlers that opt out of the
//           threshold: sliders, scrollbars, the joystick)
//   enter / exit   as the pointer comes over a target and leaves it (touches exit on release)
//   scroll  the mouse wheel, to the first scroll handler under the mouse
//
// Each pointer id is routed on its own (a finger on the joystick does not disturb a finger on
// a button). Events are collected at the frame start and sent in the UI's SceneSystem
// preUpdate, before any Behaviour's update, in the order they arrived.
#include "engine/ui/PointerEvent.h"

namespace sd::ui {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& e) = 0;
    /// False to start dragging on the first movement instead of after 10 pixels.
    virtual bool useDragThreshold() const { return true; }
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& e) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& e) = 0;
};

}  // namespace sd::ui
