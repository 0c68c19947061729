#pragma once
// Overrides the sizes a layout group or a content size fitter reads for this Entity (canvas
// pixels; a negative value means "not set", so the content's own size is used), or takes the
// Entity out of its parent's layout.
#include "engine/scene/Component.h"

namespace sd::ui {

/// Implemented by graphics that have a natural size (a text's measured size, an image's
/// sprite size). axis 0 = width, 1 = height. Preferred height may depend on the current width.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float layoutMinSize(int /*axis*/) const { return 0.0f; }
    virtual float layoutPreferredSize(int axis) const = 0;
    /// Whether the component that implements this is on (asked without a cast).
    virtual bool layoutSourceOn() const = 0;
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    float minSize(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float preferredSize(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float flexibleSize(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }
    void setPreferredWidth(float w) { preferredWidth = w; }
    void setPreferredHeight(float h) { preferredHeight = h; }
};

}  // namespace sd::ui
