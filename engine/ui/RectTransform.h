#pragma once
// The rectangle of a UI Entity, placed inside its parent's rectangle. Units are canvas pixels
// (pixels at the 960x540 reference resolution once the CanvasScaler has scaled the canvas).
//
//   anchorMin/anchorMax  fractions (0..1) of the parent's rect; equal values pin a point,
//                        different values stretch the rect with the parent
//   pivot                the rect's own reference point (0..1 of its size); rotation and scale
//                        of the Entity turn about it, and localPosition is where it sits
//   sizeDelta            the size beyond the anchors' span (the size itself for point anchors)
//   anchoredPosition     the pivot's offset from the anchor reference point
//
// The Entity's localPosition stays the truth for position (tweens may move it directly);
// anchoredPosition is derived from it. When the parent's rect changes size, the UI's layout
// pass (UiSystem, once before events and once before drawing) moves the localPosition so that
// anchoredPosition stays the same. Scale and rotation of the Entity do not change the rect.
//
// Local axes point right and up (a positive y moves a panel up). World positions of Entities
// under a screen-space canvas are screen pixels, origin top-left and y down like the renderer,
// the camera's world-to-screen and Input: the canvas Entity sits at the screen's centre,
// scaled by the scaler with its y axis flipped.
#include <array>

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace sd {
class Entity;
}

namespace sd::ui {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    /// Keeps anchoredPosition; the rect moves with the new anchors.
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    /// Keeps anchoredPosition, like the editor does when the pivot is typed in.
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    /// The rect in local space, relative to the pivot (canvas pixels).
    UiRect rect() const;
    Vec2 size() const;
    /// Sets sizeDelta so that the rect gets this size with the current anchors.
    void setSize(Vec2 size);
    void setWidth(float w);
    void setHeight(float h);
    /// Stretch helpers: distance of the rect's lower-left / upper-right corners from the
    /// anchors' corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsets(Vec2 offsetMin, Vec2 offsetMax);
    /// Anchors stretched over the whole parent with the given margins (left, bottom / right, top).
    void stretch(Vec2 marginMin = {}, Vec2 marginMax = {});

    /// The four corners in world space (screen pixels under a screen-space canvas), in the
    /// order of the local rect: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> worldCorners() const;
    /// True when the world point lies inside the (possibly rotated or scaled) rect. A rect
    /// scaled to zero contains nothing.
    bool containsWorldPoint(Vec2 p) const;
    /// The world point in this rect's local space (relative to the pivot); false when the
    /// rect is scaled flat.
    bool worldToLocal(Vec2 world, Vec2& local) const;

    /// The parent Entity's RectTransform, or nullptr.
    RectTransform* parentRect() const;
    /// The canvas this rect is drawn on (the nearest Canvas up the hierarchy).
    Canvas* canvas() const;

    /// The RectTransform of an Entity, or nullptr.
    static RectTransform* of(const Entity& e);

    /// Keeps anchoredPosition when the parent rect or parent changed (the layout pass calls
    /// it top-down; getters and setters call it too).
    void syncToParent() const;
    /// What the layout pass keeps of the rect it settled: its anchor reference and size. A
    /// later pass skips an unmarked subtree whose rect still matches (nothing below it can
    /// have moved), and lays out again one whose parent moved or resized it.
    void recordSettled() const;
    bool settledAsRecorded() const;

    RectTransform();
    ~RectTransform() override;
    void onDestroy() override;

protected:
    bool takesPartInLayout() const override { return true; }

private:
    /// Something the layout depends on changed: mark the canvas for the next pass.
    void changed();
    friend class Canvas;
    /// What a screen canvas sets each layout pass; forgets cached sizes only when it differs.
    void driveByCanvas(Vec2 size);
    Vec2 anchorReference() const;
    Vec2 parentSize() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // Sync state: the anchor reference the localPosition was last measured against.
    mutable bool synced_ = false;
    mutable Vec2 lastReference_;
    mutable const Entity* lastParent_ = nullptr;
    mutable Vec2 lastLocal_;
    bool drivenByCanvas_ = false;
    // The parent's RectTransform, looked up again when the parent or any RectTransform's
    // existence changed (rect queries walk up the parents many times a frame).
    mutable const RectTransform* parentCache_ = nullptr;
    mutable const Entity* parentCacheEntity_ = nullptr;
    mutable std::uint64_t parentCacheEpoch_ = 0;
    // size() of the last call, good while no rect anywhere changed its anchors or size delta,
    // no RectTransform came or went and no Entity changed parent (sizes chain to the root).
    mutable bool settledRecorded_ = false;
    mutable Vec2 settledReference_;
    mutable Vec2 settledSize_;
    mutable Vec2 sizeCache_;
    mutable std::uint64_t sizeCacheEpoch_ = 0;
    mutable std::uint64_t sizeCacheHierarchy_ = 0;
};

}  // namespace sd::ui
