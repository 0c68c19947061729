#pragma once
// A handle that slides along a track: value 0..1 is the handle's position, size 0..1 the
// fraction of the track it covers (an experience bar uses the size as its fill). Both are
// clamped to 0..1. Dragging the handle moves it with the pointer; pressing the track beside
// the handle jumps the handle's centre there. numberOfSteps > 1 snaps the value to that many
// positions. The handle rect (a child of the track) follows in every layout pass.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace sd::ui {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable, public DragHandler {
public:
    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);
    int numberOfSteps() const { return steps_; }
    void setNumberOfSteps(int n);
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    RectTransform* handleRect() const;
    void setHandleRect(RectTransform* rt);

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool useDragThreshold() const override { return false; }
    void uiLayout() override;

private:
    void set(float v, bool notify);
    /// Pointer along the track as 0..1 of the track (after direction).
    bool trackFraction(Vec2 screen, float& f, float& handleCenter) const;
    void updateVisuals();

    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    float grabOffset_ = 0;  // pointer minus handle centre, fraction of the track
    EntityRef handle_;
    UiEvent<float> onValueChanged_;
};

}  // namespace sd::ui
