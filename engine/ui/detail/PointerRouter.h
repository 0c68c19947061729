#pragma once
// Routes this frame's pointer events of one scene to handlers (rules in PointerHandlers.h).
// Per pointer it remembers the press, click and drag targets by EntityRef, so a target that
// was destroyed or deactivated meanwhile just stops receiving events.
#include <map>
#include <span>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Entity.h"

namespace sd::ui {
class UiSystem;
}

namespace sd::ui::detail {

class PointerRouter {
public:
    /// Routes to the canvases of one reader (Canvas::inputCapture; 0 the screens').
    PointerRouter(UiSystem& ui, int reader) : ui_(ui), reader_(reader) {}

    void route(std::span<const InputEvent> events);
    /// Forgets every pointer without sending anything (scene unload).
    void clear() { pointers_.clear(); }
    /// Every pressed pointer is released as a cancel (no click), every hovered target is left:
    /// the input went to another reader.
    void cancelAll();

    static constexpr float kDragThreshold = 10.0f;  // screen pixels

private:
    struct Pointer {
        Vec2 position;
        Vec2 pressPosition;
        Vec2 lastDragPosition;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        EntityRef down;   // Entity whose down handlers took the press (gets the up)
        EntityRef up;     // Entity whose up handlers get the release
        EntityRef click;  // Entity whose click handlers may get the click
        EntityRef drag;   // Entity whose drag handlers get the drag
        EntityRef hover;  // Entity that got the last enter
    };

    void onDown(int id, Pointer& p, Vec2 pos);
    void onMove(int id, Pointer& p, Vec2 pos);
    void onUp(int id, Pointer& p, Vec2 pos, bool cancelled);
    void onWheel(Vec2 notches);
    void updateHover(int id, Pointer& p, Entity* hit);

    Entity* hitAt(Vec2 pos) const;

    UiSystem& ui_;
    int reader_;
    std::map<int, Pointer> pointers_;
};

}  // namespace sd::ui::detail
