/*
 * Holds a list of points and draws them as one ribbon of triangles. While enabled it is registered
 * with the scene's RenderSystem; drawWorld then takes worldPoints, projects them to the screen,
 * measures the length along the line, and sets two vertices per point, one on each side, with
 * width and colour blended by that length.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace sd {

void LineRenderer::setPositionCount(int count) {
    count = std::max(0, count);
    Vec3 fill = points_.empty() ? Vec3{} : points_.back();
    points_.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::setPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) points_[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::worldPoints() const {
    if (worldSpace_) return points_;
    std::vector<Vec3> out;
    out.reserve(points_.size());
    for (const Vec3& p : points_) out.push_back(entity().transformPoint(p));
    return out;
}

void LineRenderer::drawWorld(Renderer& renderer, const Camera& camera) const {
    if (points_.size() < 2) return;
    std::vector<Vec3> world = worldPoints();
    // The first point is repeated at the end, so the closing segment is measured and drawn like
    // the others.
    if (loop_) world.push_back(world.front());
    const std::size_t n = world.size();
    const float ppu = camera.pixelsPerUnit();

    std::vector<Vec2> pts(n);
    // Running length in screen pixels: points at 0, 30 and 100 px get t = 0, 0.3 and 1.
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 s = camera.worldToScreen(world[i]);
        pts[i] = {s.x, s.y};
        if (i > 0) along[i] = along[i - 1] + Vec2::distance(pts[i], pts[i - 1]);
    }
    // When all points coincide the length is 0; dividing by 1 instead keeps t at 0.
    const float total = along.back() > 0 ? along.back() : 1.0f;

    auto segNormal = [&](std::size_t a, std::size_t b) {
        Vec2 d = (pts[b] - pts[a]).normalized();
        return Vec2{-d.y, d.x};
    };
    std::vector<Vertex> verts;
    verts.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = along[i] / total;
        // At least half a pixel each side, so a thin or distant line stays visible.
        const float half =
            std::max(0.5f, (startWidth_ + (endWidth_ - startWidth_) * t) * ppu * 0.5f);
        const Color col = Color::lerp(startColor_, endColor_, t);
        Vec2 normal;
        bool closedJoin = loop_ && (i == 0 || i == n - 1);
        if (closedJoin || (i > 0 && i < n - 1)) {
            // On a loop, the first and last entries are the same place, so both join the closing
            // segment (n - 2 to n - 1) with the first one (0 to 1) and get the same normal.
            std::size_t prev = i > 0 ? i - 1 : n - 2, next = i < n - 1 ? i + 1 : 1;
            Vec2 n0 = segNormal(prev, i == 0 ? n - 1 : i), n1 = segNormal(i == n - 1 ? 0 : i, next);
            Vec2 m = (n0 + n1).normalized();
            float d = Vec2::dot(m, n1);
            // Miter joins, capped so sharp turns do not spike.
            normal = d > 0.25f ? m / d : (m.sqrLength() > 0 ? m * 4.0f : n1);
        } else {
            normal = i == 0 ? segNormal(0, 1) : segNormal(n - 2, n - 1);
        }
        verts.push_back({pts[i] + normal * half, col, {0, 0}});
        verts.push_back({pts[i] - normal * half, col, {0, 0}});
    }
    std::vector<int> idx;
    idx.reserve((n - 1) * 6);
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        // Point i owns vertices 2i and 2i + 1; each segment is two triangles between its pair and
        // the next.
        int l0 = i * 2, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        idx.insert(idx.end(), {l0, r0, l1, r0, r1, l1});
    }
    renderer.drawTriangles(verts, nullptr, idx);
}

void LineRenderer::onEnable() {
    scene().system<RenderSystem>().addWorld(*this);
}
void LineRenderer::onDisable() {
    scene().system<RenderSystem>().removeWorld(*this);
}

}  // namespace sd
