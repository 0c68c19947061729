/*
 * Holds the parts of drawing that do not depend on the backend: the clip stack and text. Clips are
 * intersected here and handed to the backend through applyClip, while text becomes textured
 * triangles sent to drawTriangles. The markup overload lays the text out first and then joins the
 * same path.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace sd {

namespace {

// Rectangles that do not overlap give a size of 0, never a negative one. {0,0,100,100} with
// {60,80,100,100} gives {60,80,40,20}.
IntRect intersect(const IntRect& a, const IntRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void Renderer::pushClip(const IntRect& rect) {
    if (clipCount_ >= kMaxClip) {
        ++clipOverflow_;  // too deep: keep the outer clip, stay balanced
        return;
    }
    // Each entry is stored already intersected with those below it, so popClip can restore the
    // previous clip by reading one entry.
    IntRect r = clipCount_ > 0 ? intersect(clips_[clipCount_ - 1], rect) : rect;
    clips_[clipCount_++] = r;
    applyClip(&r);
}

void Renderer::popClip() {
    // Pushes beyond the limit stored nothing, so their pops are used up first and leave the real
    // entries alone.
    if (clipOverflow_ > 0) {
        --clipOverflow_;
        return;
    }
    if (clipCount_ == 0) return;
    --clipCount_;
    applyClip(clipCount_ > 0 ? &clips_[clipCount_ - 1] : nullptr);
}

IntRect Renderer::currentClip() const {
    return clipCount_ > 0 ? clips_[clipCount_ - 1] : IntRect{};
}

void Renderer::drawText(const TextBlock& text, const TextPlacement& at) {
    if (text.glyphs.empty() || at.tint.a <= 0.0f) return;
    const float s = at.scale;
    const Vec2 pivotPx{at.pivot.x * text.size.x * s, at.pivot.y * text.size.y * s};
    const float c = std::cos(at.angle * math::kDegToRad), sn = std::sin(at.angle * math::kDegToRad);
    // Scales, moves the pivot to the origin, rotates, then moves to the position. With y pointing
    // down, 90 degrees takes (10, 0) to (0, 10), which is clockwise on screen.
    auto place = [&](float x, float y) {
        Vec2 v{x * s - pivotPx.x, y * s - pivotPx.y};
        return Vec2{at.position.x + v.x * c - v.y * sn, at.position.y + v.x * sn + v.y * c};
    };
    // One triangle list per atlas page: a whole paragraph is usually one draw.
    std::vector<Vertex> verts;
    verts.reserve(text.glyphs.size() * 6);
    const Texture* page = nullptr;
    auto flush = [&] {
        if (!verts.empty()) drawTriangles(verts, page);
        verts.clear();
    };
    for (const PlacedGlyph& g : text.glyphs) {
        if (!g.texture) continue;
        // Triangles collected so far belong to the previous page and must go out before the page
        // changes; this also keeps the glyphs in drawing order.
        if (g.texture != page) {
            flush();
            page = g.texture;
        }
        // A tagged glyph keeps its own colour and takes only the tint's alpha, so coloured words
        // still fade with the block.
        Color col = g.tagged ? Color(g.color.r, g.color.g, g.color.b, g.color.a * at.tint.a)
                             : Color(g.color.r * at.tint.r, g.color.g * at.tint.g,
                                     g.color.b * at.tint.b, g.color.a * at.tint.a);
        const float tw = static_cast<float>(page->width()), th = static_cast<float>(page->height());
        const float u0 = g.source.x / tw, v0 = g.source.y / th;
        const float u1 = (g.source.x + g.source.w) / tw, v1 = (g.source.y + g.source.h) / th;
        Vertex tl{place(g.rect.x, g.rect.y), col, {u0, v0}};
        Vertex tr{place(g.rect.x + g.rect.w, g.rect.y), col, {u1, v0}};
        Vertex bl{place(g.rect.x, g.rect.y + g.rect.h), col, {u0, v1}};
        Vertex br{place(g.rect.x + g.rect.w, g.rect.y + g.rect.h), col, {u1, v1}};
        verts.insert(verts.end(), {tl, tr, bl, bl, tr, br});
    }
    flush();
}

void Renderer::drawText(std::string_view markup, Vec2 position, float sizePx, Color color,
                        Vec2 pivot) {
    TextLayoutOptions o;
    o.size = sizePx;
    TextBlock b = TextLayout::layout(markup, o);
    TextPlacement p;
    p.position = position;
    p.pivot = pivot;
    p.tint = color;
    drawText(b, p);
}

}  // namespace sd
