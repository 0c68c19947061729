#include "engine/ui/Graphic.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace sd::ui {

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = entity().getComponent<RectTransform>();
    if (!rt) rt = &entity().addComponent<RectTransform>();
    return *rt;
}

Canvas* Graphic::canvas() const { return entity().getComponentInParent<Canvas>(); }

bool Graphic::raycastHit(Vec2 p) const { return rectTransform().containsWorldPoint(p); }

void Graphic::populateMesh(UiMesh& mesh) const {
    const UiRect r = rectTransform().rect();
    mesh.addQuad(nullptr, r.min(), r.max(), Color::white());
}

UiMesh Graphic::buildMesh() const {
    UiMesh mesh;
    populateMesh(mesh);
    for (const auto& c : entity().components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* m = dynamic_cast<MeshModifier*>(c.get())) m->modifyMesh(mesh);
    }
    return mesh;
}

Color Graphic::effectiveColor() const {
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    c.a *= CanvasGroup::effectiveAlpha(entity());
    return c;
}

}  // namespace sd::ui
