#pragma once
// A polyline through a list of points with a width and colour that run from the start to the
// end of the line (by length). Points are world positions, or positions in the Entity's local
// frame when useWorldSpace is off. loop() joins the last point back to the first.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"

namespace sd {

class LineRenderer : public Component, public WorldDrawable {
public:
    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Grows with copies of the last point (or the origin), or cuts the list.
    void setPositionCount(int count);
    /// Ignored when index is out of range.
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const;
    void setPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return points_; }

    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool on) { worldSpace_ = on; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }

    /// World units.
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setStartWidth(float w) { startWidth_ = w; }
    void setEndWidth(float w) { endWidth_ = w; }
    void setWidth(float w) { startWidth_ = endWidth_ = w; }

    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setStartColor(Color c) { startColor_ = c; }
    void setEndColor(Color c) { endColor_ = c; }
    void setColor(Color c) { startColor_ = endColor_ = c; }

    int sortingOrder() const override { return order_; }
    void setSortingOrder(int order) { order_ = order; }

    /// The points in world space, as drawn.
    std::vector<Vec3> worldPoints() const;

    std::uint64_t drawSequence() const override { return sequence(); }
    void drawWorld(Renderer& renderer, const Camera& camera) const override;

    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    int order_ = 0;
};

}  // namespace sd
