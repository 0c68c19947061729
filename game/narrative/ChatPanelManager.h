#pragma once
// A chat in a scroll view: left and right speech bubbles stacked downwards, the newest at the
// bottom and scrolled into view (the opening sequence talks in it). Each bubble is a clone of
// a template with a child "head", an image that fits its size to its text (a content size
// fitter) and the text, which wraps once it is wider than maxTextWidth.
//
// Units: canvas pixels. lastPos is the bottom of the last bubble, 0 or below (y grows up).
#include <string>

#include "engine/scene/Behaviour.h"

namespace sd {
class EntityTemplate;
}
namespace sd::ui {
class RectTransform;
class ScrollRect;
class Scrollbar;
}  // namespace sd::ui

class ChatPanelManager : public sd::Behaviour {
public:
    void awake() override { Init(); }

    /// Finds the scroll view's parts and measures the head; the list starts empty.
    void Init();
    /// A bubble with `content` as its text: on the right for the player (isMy), else on the
    /// left. The list grows and scrolls to the bottom.
    void AddBubble(const std::string& content, bool isMy);

    // Designer fields.
    const sd::EntityTemplate* leftBubbleTemplate = nullptr;
    const sd::EntityTemplate* rightBubbleTemplate = nullptr;
    float stepVertical = 16.0f;    // space above each bubble
    float stepHorizontal = 40.0f;  // a bubble sits half of it off the centre
    float maxTextWidth = 360.0f;   // wider texts wrap at this width

    // Found by Init.
    sd::ui::ScrollRect* scrollRect = nullptr;
    sd::ui::Scrollbar* scrollbar = nullptr;
    sd::ui::RectTransform* content = nullptr;  // "ViewPort/Content"
    float lastPos = 0.0f;
    float halfHeadLength = 0.0f;
};
