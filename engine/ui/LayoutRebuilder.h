#pragma once
// Computes layout sizes and applies layout groups and content size fitters, width first and
// then height (so a wrapped text knows its width before its height is asked). The UI runs it
// over every canvas that changed in each layout pass; game code calls forceRebuildLayoutImmediate when it
// needs the sizes at once (for example right after filling a chat bubble).
namespace sd {
class Entity;
}

namespace sd::ui {

class RectTransform;

/// Canvas pixels.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

class LayoutRebuilder {
public:
    /// The sizes a parent layout reads for this rect on an axis (0 = width, 1 = height).
    static LayoutSizes sizes(const RectTransform& rt, int axis);
    static float minSize(const RectTransform& rt, int axis) { return sizes(rt, axis).min; }
    static float preferredSize(const RectTransform& rt, int axis) {
        return sizes(rt, axis).preferred;
    }

    /// Applies every group and fitter in the subtree of `root` (pre-order, per axis). With
    /// onlyChanged, subtrees that unchangedSinceLastPass() are left as they are.
    static void rebuild(Entity& root, bool onlyChanged = false);
    /// True when nothing in the subtree of `e` was marked for layout and its rect (if it has
    /// one) has the anchor reference and size the last layout pass left it with: laying the
    /// subtree out again would change nothing.
    static bool unchangedSinceLastPass(const Entity& e);
    static void forceRebuildLayoutImmediate(RectTransform& rt);
    /// Asks the next layout pass to lay out the canvas of `rt` (after changing a layout
    /// group's, element's or fitter's fields, which the UI does not watch).
    static void markLayoutForRebuild(RectTransform& rt);
};

}  // namespace sd::ui
