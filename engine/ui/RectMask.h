#pragma once
// Clips the drawing and the pointer hits of everything below its Entity to its rect (the
// viewport of a scroll view). The clip is the rect's screen bounding box: keep masks unrotated.
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace sd::ui {

class RectMask : public Component {
public:
    /// The clip area in screen pixels (top-left corner and size).
    UiRect screenRect() const;
    /// True when no active mask above `e` (excluding e's own) clips the world point away.
    static bool passes(const Entity& e, Vec2 worldPoint);
};

}  // namespace sd::ui
