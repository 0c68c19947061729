#pragma once
// Marks a UI subtree as a keyboard / gamepad focus highlight (the rim around the focused
// button, the bar behind the focused row): it is drawn only while the player uses keys or a
// gamepad (Input::focusShown), and disappears as soon as they touch the screen or click,
// coming back at the next key or pad press. Nothing else changes: the subtree stays active
// and the screen that owns it keeps moving it as before, so what is focused, the game's state
// and a replay are the same whichever device the player uses; only the drawing differs.
//
//   Entity& ring = UiFactory::rect(button.entity(), "focusRing", RectSpec::fill({-5, -5}, {-5, -5})).entity();
//   ring.addComponent<ui::FocusRim>();     // the screen still turns it on and off per focus
//
// The subtree keeps its raycast targets (a rim rarely has one): it is hidden, not removed.
#include "engine/scene/Component.h"

namespace sd {
class Entity;
}

namespace sd::ui {

class FocusRim : public Component {
public:
    /// True when `e` is held back from drawing now: an enabled FocusRim on it or an ancestor
    /// while focus highlights do not show.
    static bool hides(const Entity& e);
    /// What the player sees of `e`: active in the hierarchy and not held back by a FocusRim.
    static bool drawn(const Entity& e);
};

}  // namespace sd::ui
