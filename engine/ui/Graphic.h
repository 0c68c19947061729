#pragma once
// Base of everything the UI draws (Image, Text, and a plain Graphic, which fills its rect with
// its colour). A graphic draws its RectTransform's rect in hierarchy order (parents before
// children, earlier siblings first) and, when raycastTarget is set, catches pointers over it.
//
// The colour drawn is color × the tint of a Selectable using it as its target (button states)
// × the alpha of the CanvasGroups above it.
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace sd {
class Renderer;
}

namespace sd::ui {

class RectTransform;
class Canvas;
struct UiDrawContext;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    /// Alpha of color only (what fades tween).
    void setAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool v) { raycastTarget_ = v; }

    /// The state colour a Selectable multiplies in (white when none).
    Color tintColor() const { return tint_; }
    void setTintColor(Color c) { tint_ = c; }

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    /// True when a pointer at this world point (screen pixels on a screen canvas) hits it.
    virtual bool raycastHit(Vec2 worldPoint) const;

    /// The local-space geometry (canvas pixels, relative to the pivot), before modifiers.
    virtual void populateMesh(UiMesh& mesh) const;
    /// populateMesh, then every active MeshModifier on the Entity in component order.
    UiMesh buildMesh() const;
    /// The mesh drawn: buildMesh's result, kept from draw to draw until what it was built from
    /// changes (the rect, which layout passes set, and meshKey). Built afresh each time while a
    /// mesh modifier is on the Entity: a modifier's state is its own.
    const UiMesh& mesh() const;

    /// What populateMesh reads besides the rect, compared at each draw: a subclass whose mesh
    /// depends on more (a sprite, a fill) describes it here.
    struct MeshKey {
        const void* texture = nullptr;
        float values[12] = {};
        bool operator==(const MeshKey&) const = default;
    };
    virtual MeshKey meshKey() const { return {}; }

    /// Draws the graphic; the UI calls it in draw order with the clip already applied.
    virtual void draw(Renderer& renderer, const UiDrawContext& ctx) const;

    /// color × tint × groups' alpha.
    Color effectiveColor() const;
    /// The same, with the groups' alpha the draw walk carried down (looked up when not walked).
    Color effectiveColor(const UiDrawContext& ctx) const;
    /// This Entity's world matrix from the draw walk (looked up when not walked).
    Entity::Affine worldMatrix(const UiDrawContext& ctx) const;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    // The last built mesh and what it was built from (colours are applied at draw time).
    mutable UiMesh mesh_;
    mutable UiRect meshRect_;
    mutable MeshKey meshKey_;
    mutable bool meshBuilt_ = false;
};

}  // namespace sd::ui
