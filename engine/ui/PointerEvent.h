#pragma once
// What a pointer handler is told. Positions and deltas are screen pixels (top-left origin,
// y down); use RectTransform::worldToLocal(position) for canvas pixels in a widget's rect.
#include "engine/core/Vec2.h"

namespace sd {
class Entity;
}

namespace sd::ui {

struct PointerEvent {
    int pointerId = 0;   // 0 = mouse, 1.. = fingers
    Vec2 position;       // screen pixels, now
    Vec2 pressPosition;  // where the pointer went down
    /// Movement since the previous event sent to this handler kind: for drags, since the last
    /// drag event (the first one counts from the press, so the deltas of a drag add up to the
    /// whole movement); for moves, since the previous move.
    Vec2 delta;
    Vec2 scrollDelta;           // wheel notches (+y scrolls up)
    bool dragging = false;      // a drag began and has not ended
    Entity* pressed = nullptr;  // the Entity that took the press (its down handler), if any
    Entity* hit = nullptr;      // the top-most raycast target under the pointer, if any
};

}  // namespace sd::ui
