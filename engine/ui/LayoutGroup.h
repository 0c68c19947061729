#pragma once
// Stacks the active children of its Entity in a column (VerticalLayoutGroup) or a row
// (HorizontalLayoutGroup) inside its rect minus the padding, with `spacing` between them
// (canvas pixels). Children placed by a group are anchored at the group's top-left; with
// childControlWidth/Height the group also sizes them from their min/preferred/flexible sizes
// (LayoutElement, a text's measured size, nested groups), otherwise it keeps their size.
// The group itself reports the stacked sizes, which a ContentSizeFitter on the same Entity
// can adopt. Runs in every layout pass of the UI.
#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"

namespace sd::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    explicit LayoutGroup(Axis axis = Axis::Vertical) : axis_(axis) {}

    Axis axis() const { return axis_; }
    Padding padding;
    float spacing = 0;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    bool controlsSize(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool forceExpands(int axis) const {
        return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    }

private:
    Axis axis_;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

}  // namespace sd::ui
