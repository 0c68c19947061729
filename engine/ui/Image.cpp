/*
 * Shapes a sprite into one quad: the rect is first shrunk to the sprite's proportions if asked,
 * then cut to the fill amount together with its texture coordinates. The sprite's native size
 * drives the aspect fit, setNativeSize and the preferred size given to layouts.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

namespace sd::ui {

namespace {
constexpr float kCanvasPixelsPerWorldUnit = 100.0f;
}

void Image::setSprite(Sprite s) {
    sprite_ = std::move(s);
    // Before the image is on an Entity there is no layout to mark.
    if (attached()) entity().markLayoutDirty();
}

void Image::setFillAmount(float f) {
    // NaN counts as empty, so it never reaches the mesh or its key, where NaN would compare
    // unequal to itself and force a rebuild each time.
    fill_ = std::isnan(f) ? 0.0f : math::clamp01(f);
}

Vec2 Image::nativeSize() const {
    if (!sprite_.valid()) return {};
    // A sprite 2 world units wide measures 200 canvas pixels.
    return sprite_.worldSize() * kCanvasPixelsPerWorldUnit;
}

void Image::setNativeSize() {
    if (sprite_.valid()) rectTransform().setSize(nativeSize());
}

float Image::layoutPreferredSize(int axis) const {
    const Vec2 n = nativeSize();
    return axis == 0 ? n.x : n.y;
}

Graphic::MeshKey Image::meshKey() const {
    // Holds what populateMesh reads besides the rect. An input left out here would keep the old
    // mesh on screen after it changed.
    MeshKey k;
    k.texture = sprite_.texture.get();
    const IntRect px = sprite_.rect;
    k.values[0] = static_cast<float>(px.x);
    k.values[1] = static_cast<float>(px.y);
    k.values[2] = static_cast<float>(px.w);
    k.values[3] = static_cast<float>(px.h);
    k.values[4] = sprite_.pixelsPerUnit;
    k.values[5] = fill_;
    k.values[6] = static_cast<float>(type);
    k.values[7] = static_cast<float>(fillMethod);
    k.values[8] = static_cast<float>(fillOrigin);
    k.values[9] = preserveAspect ? 1.0f : 0.0f;
    return k;
}

void Image::populateMesh(UiMesh& mesh) const {
    UiRect r = rectTransform().rect();
    const Vec2 native = nativeSize();
    if (preserveAspect && native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
        // The smaller ratio fits both axes: a 200 x 100 sprite in a 100 x 100 rect gets 0.5, so it
        // is 100 x 50 with 25 pixels free above and below.
        const float s = std::min(r.width / native.x, r.height / native.y);
        const Vec2 size = native * s;
        r = {r.x + (r.width - size.x) * 0.5f, r.y + (r.height - size.y) * 0.5f, size.x, size.y};
    }
    Vec2 lo = r.min(), hi = r.max();
    Vec2 uvTl{0, 0}, uvBr{1, 1};
    if (sprite_.valid()) UiMesh::uvRect(sprite_, uvTl, uvBr);
    if (type == ImageType::Filled) {
        if (fill_ <= 0.0f) return;
        const bool fromStart = fillOrigin == FillOrigin::LeftOrBottom;
        if (fillMethod == FillMethod::Horizontal) {
            const float cut = r.width * fill_;
            // Texture and rect lose the same share, so the sprite is cropped rather than squeezed:
            // width 200 at fill 0.25 leaves 50 pixels showing a quarter of the sprite.
            const float ucut = (uvBr.x - uvTl.x) * fill_;
            if (fromStart) {
                hi.x = lo.x + cut;
                uvBr.x = uvTl.x + ucut;
            } else {
                lo.x = hi.x - cut;
                uvTl.x = uvBr.x - ucut;
            }
        } else {
            // Texture rows run down while local y runs up: the bottom of the rect is uvBr.y.
            const float cut = r.height * fill_;
            const float vcut = (uvBr.y - uvTl.y) * fill_;
            if (fromStart) {
                hi.y = lo.y + cut;
                // Filling from the bottom keeps the last texture rows: at 0.25 with v from 0 to 1,
                // v runs from 0.75 to 1.
                uvTl.y = uvBr.y - vcut;
            } else {
                lo.y = hi.y - cut;
                uvBr.y = uvTl.y + vcut;
            }
        }
    }
    mesh.addQuad(sprite_.texture.get(), lo, hi, Color::white(), uvTl, uvBr);
}

}  // namespace sd::ui
