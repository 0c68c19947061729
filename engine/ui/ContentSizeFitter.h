#pragma once
// Sizes its own rect to its content on each axis: the minimum or the preferred size of what
// it holds (a layout group's stacked children, a text's measured size). Runs in every layout
// pass, and at once through LayoutRebuilder::forceRebuildLayoutImmediate.
#include "engine/scene/Component.h"

namespace sd::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    FitMode fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
};

}  // namespace sd::ui
