/*
 * Enters a canvas in the UI and render systems while it is enabled, and converts between screen
 * and canvas pixels. The layout pass sizes it through fitToScreen; the render pass then calls
 * drawScreen or drawWorld, which hand the tree to UiSystem. Fitting and drawing both skip a canvas
 * nested under another.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace sd::ui {

void Canvas::awake() {
    if (!entity().getComponent<RectTransform>()) entity().addComponent<RectTransform>();
}

void Canvas::onEnable() {
    scene().system<UiSystem>().addCanvas(*this);
    registerDrawing(true);
}

void Canvas::onDisable() {
    registerDrawing(false);
    if (auto* ui = scene().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::registerDrawing(bool on) {
    // registered_ mirrors the render system's list, so a repeated call cannot add or remove the
    // canvas twice.
    if (on == registered_) return;
    RenderSystem& rs = scene().system<RenderSystem>();
    registered_ = on;
    const bool world = mode_ == RenderMode::WorldSpace;
    if (on) {
        if (world) {
            rs.addWorld(*this);
        } else {
            rs.addScreen(*this);
        }
    } else {
        if (world) {
            rs.removeWorld(*this);
        } else {
            rs.removeScreen(*this);
        }
    }
}

void Canvas::setRenderMode(RenderMode m) {
    if (m == mode_) return;
    const bool was = registered_;
    // Leaves the old list before mode_ changes, because registerDrawing picks the world or screen
    // list from mode_.
    if (was) registerDrawing(false);
    mode_ = m;
    if (was) registerDrawing(true);
}

void Canvas::drawScreen(Renderer& renderer) {
    if (const auto* ui = scene().findSystem<UiSystem>(); ui && isRoot())
        ui->drawCanvas(renderer, *this, nullptr);
}

void Canvas::drawWorld(Renderer& renderer, const Camera& camera) const {
    if (const auto* ui = scene().findSystem<UiSystem>(); ui && isRoot())
        ui->drawCanvas(renderer, *this, &camera);
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* rt = entity().getComponent<RectTransform>();
    if (!rt) rt = &entity().addComponent<RectTransform>();
    return *rt;
}

CanvasScaler* Canvas::scaler() const {
    return entity().getComponent<CanvasScaler>();
}

bool Canvas::isRoot() const {
    for (Entity* p = entity().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (mode_ == RenderMode::WorldSpace) return 1.0f;
    const CanvasScaler* s = scaler();
    return s && s->isActiveAndEnabled() ? s->scaleFactorFor(UiSystem::screenSize()) : 1.0f;
}

Vec2 Canvas::size() const {
    if (mode_ == RenderMode::WorldSpace) return rectTransform().size();
    return UiSystem::screenSize() / scaleFactor();
}

Vec2 Canvas::screenToCanvas(Vec2 p) const {
    const Vec2 screen = UiSystem::screenSize();
    // Flips y before scaling: on a screen 1080 high at scale 2, screen y 1000 is 80 pixels above
    // the bottom, so canvas y is 40.
    return Vec2{p.x, screen.y - p.y} / scaleFactor();
}

Vec2 Canvas::canvasToScreen(Vec2 c) const {
    const Vec2 screen = UiSystem::screenSize();
    const Vec2 s = c * scaleFactor();
    return {s.x, screen.y - s.y};
}

void Canvas::fitToScreen(Vec2 screen) {
    if (mode_ != RenderMode::ScreenSpaceOverlay || !isRoot()) return;
    RectTransform& rt = rectTransform();
    const float s = scaleFactor();
    // On a 1920 x 1080 screen at scale 2 the rect becomes 960 x 540 canvas pixels, placed at (960,
    // 540) with scale (2, -2, 1).
    rt.driveByCanvas(screen / s);
    Entity& e = entity();
    const Vec3 wantPos{screen.x * 0.5f, screen.y * 0.5f, 0};
    const Vec3 wantScale{s, -s, 1};  // y flipped: canvas y up, screen y down
    // Writes only on a difference, so a layout pass on an unchanged screen leaves the transform
    // alone.
    if (e.localPosition() != wantPos) e.setLocalPosition(wantPos);
    if (e.localScale() != wantScale) e.setLocalScale(wantScale);
}

}  // namespace sd::ui
