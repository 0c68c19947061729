#pragma once
// A value between minValue and maxValue set by pressing or dragging along its track (the
// parent rect of the handle, else of the fill, else the slider's own rect). The fill rect is
// stretched from the start to the value and the handle rect is anchored at the value; both
// follow in every layout pass. onValueChanged gets the new value whenever it changes.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace sd::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers); notifies when the value changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Re-clamps the value into the new range.
    void setRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool w);
    /// The value mapped to 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float n);
    SliderDirection direction = SliderDirection::LeftToRight;

    RectTransform* fillRect() const;
    void setFillRect(RectTransform* rt);
    RectTransform* handleRect() const;
    void setHandleRect(RectTransform* rt);

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool useDragThreshold() const override { return false; }
    void uiLayout() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void setFromPointer(Vec2 screen);
    void updateVisuals();

    float value_ = 0, min_ = 0, max_ = 1;
    bool whole_ = false;
    EntityRef fill_, handle_;
    UiEvent<float> onValueChanged_;
};

}  // namespace sd::ui
