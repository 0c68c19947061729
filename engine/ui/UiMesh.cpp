#include "engine/ui/UiMesh.h"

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

UiMesh::Batch& UiMesh::batchFor(const Sprite* sprite) {
    // Only the last batch is reused: draw order between different sprites must be kept.
    if (batches_.empty() || batches_.back().sprite != sprite) batches_.push_back({sprite, {}});
    return batches_.back();
}

void UiMesh::addTriangles(const Sprite* sprite, const std::vector<UiVertex>& triangles) {
    Batch& b = batchFor(sprite);
    b.vertices.insert(b.vertices.end(), triangles.begin(), triangles.end());
}

void UiMesh::addQuad(const Sprite* sprite, Vec2 lo, Vec2 hi, Color c, Vec2 uvLo, Vec2 uvHi) {
    // uv v runs down the texture (rows top to bottom), local y runs up.
    const UiVertex bl{{lo.x, lo.y, 0}, {0, 0, -1}, c, {uvLo.x, uvHi.y}};
    const UiVertex tl{{lo.x, hi.y, 0}, {0, 0, -1}, c, {uvLo.x, uvLo.y}};
    const UiVertex tr{{hi.x, hi.y, 0}, {0, 0, -1}, c, {uvHi.x, uvLo.y}};
    const UiVertex br{{hi.x, lo.y, 0}, {0, 0, -1}, c, {uvHi.x, uvHi.y}};
    addTriangles(sprite, {tl, tr, bl, bl, tr, br});
}

}  // namespace sd::ui
