/*
 * Holds a text's settings and turns them into a laid-out block only when one is needed. Setters
 * that affect layout clear cacheValid_, and the next layoutFor() call, from bounds() or
 * drawWorld() for instance, rebuilds the block. Colour, pivot and sorting order play no part in
 * layout, so changing them keeps the cached block.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace sd {

void TextMesh::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty();
}
void TextMesh::setSize(float worldUnits) {
    // Keeps the size above zero; NaN fails the comparison and also becomes 1e-4.
    size_ = worldUnits > 1e-4f ? worldUnits : 1e-4f;
    dirty();
}
void TextMesh::setAlignment(TextAlign a) {
    align_ = a;
    dirty();
}
void TextMesh::setMaxWidth(float w) {
    maxWidth_ = w;
    dirty();
}
void TextMesh::setLineSpacing(float s) {
    lineSpacing_ = s;
    dirty();
}
void TextMesh::setRichText(bool on) {
    rich_ = on;
    dirty();
}
void TextMesh::setMaxVisibleCharacters(int n) {
    if (n == maxVisible_) return;
    maxVisible_ = n;
    dirty();
}
void TextMesh::setFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    dirty();
}

const TextBlock& TextMesh::layoutFor(float pixelsPerUnit) const {
    // Lay out again only when the text changed or the on-screen size moved to another raster
    // step: zooming the camera does not rebuild the text every frame.
    const bool sameStep = cachePpu_ > 0 && Font::rasterSize(size_ * cachePpu_) ==
                                               Font::rasterSize(size_ * pixelsPerUnit);
    if (!cacheValid_ || !sameStep) {
        TextLayoutOptions o;
        o.font = font_;
        o.size = size_;
        o.pixelsPerUnit = pixelsPerUnit;
        o.maxWidth = maxWidth_;
        o.align = align_;
        o.lineSpacing = lineSpacing_;
        o.maxVisible = maxVisible_;
        cache_ = TextLayout::layout(text_, o, rich_);
        cachePpu_ = pixelsPerUnit;
        cacheValid_ = true;
    }
    return cache_;
}

Vec2 TextMesh::bounds() const {
    // Reusing the last layout's density keeps a size query from replacing the block made for
    // drawing. 100 serves only when nothing was laid out yet and there is no main camera.
    float ppu = cachePpu_;
    if (ppu <= 0) {
        const Camera* cam = Camera::main();
        ppu = cam ? cam->pixelsPerUnit() : 100.0f;
    }
    return layoutFor(ppu).size;
}

void TextMesh::drawWorld(Renderer& renderer, const Camera& camera) const {
    if (text_.empty() || color_.a <= 0.0f) return;
    const Entity& e = entity();
    const float scale = std::fabs(e.lossyScale().y);
    if (scale <= 0) return;
    // The Entity's scale goes into the pixel density, so enlarged text is laid out for more
    // pixels: 50 per unit at scale 2 gives 100.
    const float ppu = camera.pixelsPerUnit() * scale;
    const TextBlock& block = layoutFor(ppu);
    const Vec3 sp = camera.worldToScreen(e.position());
    TextPlacement at;
    at.position = {sp.x, sp.y};
    // Pivot y is given from the bottom and passed on from the top, so 0.25 becomes 0.75.
    at.pivot = {pivot_.x, 1.0f - pivot_.y};
    at.scale = ppu;
    at.angle = -e.eulerAngles().z;
    at.tint = color_;
    renderer.drawText(block, at);
}

void TextMesh::onEnable() {
    scene().system<RenderSystem>().addWorld(*this);
}
void TextMesh::onDisable() {
    scene().system<RenderSystem>().removeWorld(*this);
}

}  // namespace sd
