/*
 * Collects a graphic's triangles into batches by texture and turns a sprite's pixel rectangle into
 * texture coordinates. Quads become two triangles and go through the same append as loose
 * triangles, so neighbours with one texture share a batch and a change of texture starts the next.
 */
#include "engine/ui/UiMesh.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace sd::ui {

bool UiMesh::empty() const {
    for (const Batch& b : batches_)
        if (!b.vertices.empty()) return false;
    return true;
}

std::vector<UiVertex> UiMesh::vertices() const {
    std::vector<UiVertex> out;
    for (const Batch& b : batches_) out.insert(out.end(), b.vertices.begin(), b.vertices.end());
    return out;
}

UiMesh::Batch& UiMesh::batchFor(const Texture* texture) {
    // Only the last batch is reused: draw order between different sprites must be kept.
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, {}});
    return batches_.back();
}

void UiMesh::addTriangles(const Texture* texture, const std::vector<UiVertex>& triangles) {
    Batch& b = batchFor(texture);
    b.vertices.insert(b.vertices.end(), triangles.begin(), triangles.end());
}

void UiMesh::addQuad(const Texture* texture, Vec2 lo, Vec2 hi, Color c, Vec2 uvLo, Vec2 uvHi) {
    // uv v runs down the texture (rows top to bottom), local y runs up.
    const UiVertex bl{{lo.x, lo.y, 0}, {0, 0, -1}, c, {uvLo.x, uvHi.y}};
    const UiVertex tl{{lo.x, hi.y, 0}, {0, 0, -1}, c, {uvLo.x, uvLo.y}};
    const UiVertex tr{{hi.x, hi.y, 0}, {0, 0, -1}, c, {uvHi.x, uvLo.y}};
    const UiVertex br{{hi.x, lo.y, 0}, {0, 0, -1}, c, {uvHi.x, uvHi.y}};
    // Both triangles share the bl-tr diagonal and run clockwise with y up, so the quad has one
    // consistent facing.
    addTriangles(texture, {tl, tr, bl, bl, tr, br});
}

void UiMesh::uvRect(const Sprite& sprite, Vec2& tl, Vec2& br) {
    tl = {0, 0};
    br = {1, 1};
    // Without a texture, or with one of no size, the whole 0..1 range stands and nothing is
    // divided by zero.
    if (!sprite.texture) return;
    const float w = static_cast<float>(sprite.texture->width());
    const float h = static_cast<float>(sprite.texture->height());
    if (w <= 0 || h <= 0) return;
    const IntRect r = sprite.pixelRect();
    // A 32x32 rectangle at (64, 0) in a 128x64 texture gives tl (0.5, 0) and br (0.75, 0.5).
    tl = {r.x / w, r.y / h};
    br = {(r.x + r.w) / w, (r.y + r.h) / h};
}

}  // namespace sd::ui
