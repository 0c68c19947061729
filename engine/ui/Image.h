#pragma once
// A sprite (or, without one, a solid colour) drawn over the rect. Filled images show only
// fillAmount (0..1) of the sprite, cut from the left (or from the right / bottom / top); the
// hit-point and progress bars use it. preserveAspect fits the sprite inside the rect without
// stretching it, centred. The natural size (setNativeSize, and what layouts read) is the
// sprite's design size: 100 canvas pixels per world unit of the sprite.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace sd::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
enum class FillOrigin { LeftOrBottom, RightOrTop };

class Image : public Graphic, public LayoutSource {
public:
    Image() = default;
    explicit Image(Sprite sprite) : sprite_(std::move(sprite)) {}

    const Sprite& sprite() const { return sprite_; }
    /// A new sprite (its native size may change a layout: the canvas is laid out again).
    void setSprite(Sprite s);

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::LeftOrBottom;
    float fillAmount() const { return fill_; }
    /// Clamped to 0..1.
    void setFillAmount(float f);
    bool preserveAspect = false;

    /// Canvas pixels of the sprite's design size (zero without a sprite).
    Vec2 nativeSize() const;
    /// Resizes the rect to nativeSize.
    void setNativeSize();

    float layoutPreferredSize(int axis) const override;
    bool layoutSourceOn() const override { return isActiveAndEnabled(); }
    void populateMesh(UiMesh& mesh) const override;
    MeshKey meshKey() const override;

private:
    Sprite sprite_;
    float fill_ = 1.0f;
};

}  // namespace sd::ui
