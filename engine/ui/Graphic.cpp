/*
 * Builds a graphic's mesh in local space, keeps it while its inputs stay the same, and draws it.
 * Each draw works out the colour first, then fetches the mesh, then moves its vertices to the
 * screen and multiplies in the colour. Because colour and position come in at draw time, fading or
 * moving a graphic needs no rebuild.
 */
#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace sd::ui {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = entity().getComponent<RectTransform>();
    if (!rt) rt = &entity().addComponent<RectTransform>();
    return *rt;
}

Canvas* Graphic::canvas() const {
    return entity().getComponentInParent<Canvas>();
}

bool Graphic::raycastHit(Vec2 p) const {
    return rectTransform().containsWorldPoint(p);
}

void Graphic::populateMesh(UiMesh& mesh) const {
    const UiRect r = rectTransform().rect();
    // White vertices leave the drawn colour to draw, which multiplies its own in.
    mesh.addQuad(nullptr, r.min(), r.max(), Color::white());
}

UiMesh Graphic::buildMesh() const {
    UiMesh mesh;
    populateMesh(mesh);
    entity().forEachComponent<MeshModifier>([&](MeshModifier& m) {
        // The cast reaches the component's active state; a disabled modifier is passed over.
        if (const auto* c = dynamic_cast<const Component*>(&m); c && c->isActiveAndEnabled())
            m.modifyMesh(mesh);
    });
    return mesh;
}

const UiMesh& Graphic::mesh() const {
    bool modified = false;
    // Counts disabled modifiers too, so the mesh is rebuilt at each call while one is present.
    entity().forEachComponent<MeshModifier>([&](MeshModifier&) { modified = true; });
    const UiRect rect = rectTransform().rect();
    const MeshKey key = meshKey();
    if (modified || !meshBuilt_ || rect != meshRect_ || !(key == meshKey_)) {
        mesh_ = buildMesh();
        meshRect_ = rect;
        meshKey_ = key;
        // Stays false after a modified build, so the first call after the modifier is removed
        // rebuilds the plain mesh.
        meshBuilt_ = !modified;
    }
    return mesh_;
}

Color Graphic::effectiveColor(const UiDrawContext& ctx) const {
    // A walked context already holds the groups' alpha, which saves climbing the ancestors for
    // each graphic.
    if (!ctx.walked) return effectiveColor();
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * ctx.alpha};
}

Entity::Affine Graphic::worldMatrix(const UiDrawContext& ctx) const {
    return ctx.walked ? ctx.world : entity().worldMatrix();
}

Color Graphic::effectiveColor() const {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    c.a *= CanvasGroup::effectiveAlpha(entity());
    return c;
}

}  // namespace sd::ui

namespace sd::ui {

Vec2 UiDrawContext::toScreen(Vec3 world) const {
    // Without a camera, world positions already are screen pixels.
    if (!camera) return {world.x, world.y};
    const Vec3 s = camera->worldToScreen(world);
    return {s.x, s.y};
}

void Graphic::draw(Renderer& renderer, const UiDrawContext& ctx) const {
    const Color c = effectiveColor(ctx);
    // Leaves before mesh(), so an invisible graphic builds nothing.
    if (c.a <= 0.0f) return;
    const UiMesh& local = mesh();
    const Entity::Affine world = worldMatrix(ctx);
    // Screen-space vertices, reused from draw to draw (the UI draws on the main thread).
    thread_local std::vector<Vertex> out;
    for (const UiMesh::Batch& b : local.batches()) {
        // The buffer is shared by all graphics on the thread and must be emptied for each batch;
        // its capacity stays.
        out.clear();
        out.reserve(b.vertices.size());
        for (const UiVertex& v : b.vertices) {
            const Color vc{v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a};
            out.push_back({ctx.toScreen(world.point(v.position)), vc, v.uv});
        }
        if (out.size() >= 3) renderer.drawTriangles(out, b.texture);
    }
}

}  // namespace sd::ui
