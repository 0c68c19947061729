#pragma once
// The root of a UI tree. A screen-space canvas covers the whole screen: each layout pass it
// puts its Entity at the screen's centre, scaled by its CanvasScaler (if any) with y flipped,
// and sizes its RectTransform to the screen in canvas pixels, so its children are laid out in
// canvas pixels and their world positions are screen pixels (top-left origin, y down).
//
// A world-space canvas is placed and scaled by the game like any Entity (for a caption that
// floats in the world); its pixels are world units times its Entity's scale, it is drawn
// through the main camera before the screen-space canvases and it takes no pointer events.
//
// Canvases are root Entities (a Canvas below another one is ignored: its widgets belong to
// the outer canvas). Screen canvases draw in ascending sortingOrder; ties by creation order.
// Pointer events go to the top-most canvas first, among the canvases of the reader that holds
// the input (setInputCapture).
#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"

namespace sd::ui {

class RectTransform;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component, public ScreenDrawable, public WorldDrawable {
public:
    RenderMode renderMode() const { return mode_; }
    void setRenderMode(RenderMode m);
    /// The InputCapture (its id) whose pointers this canvas takes; 0, the default, for the
    /// screens'. While a capture holds the input only its canvases take pointers, and while the
    /// screens have it the canvases of a capture take none.
    int inputCapture() const { return inputCapture_; }
    void setInputCapture(int captureId) { inputCapture_ = captureId; }

    /// Screen canvases: the screen layer order (the render pass draws layers by it).
    /// World canvases: the world sorting order.
    int sortingOrder() const override { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    /// Screen pixels per canvas pixel (1 without a scaler, or for a world-space canvas).
    float scaleFactor() const;
    /// The canvas size in canvas pixels (screen size / scaleFactor for a screen canvas).
    Vec2 size() const;
    /// Screen pixels (top-left origin, y down) to canvas pixels from the canvas's bottom-left.
    Vec2 screenToCanvas(Vec2 screenPx) const;
    Vec2 canvasToScreen(Vec2 canvasPx) const;

    RectTransform& rectTransform() const;
    CanvasScaler* scaler() const;
    /// The canvas this one belongs to when nested, else itself.
    bool isRoot() const;

    /// Places and sizes a screen canvas for the screen (the layout pass calls it).
    void fitToScreen(Vec2 screenPx);

    // Drawing, called by the render pass.
    int screenOrder() const override { return sortingOrder_; }
    void drawScreen(Renderer& renderer) override;
    std::uint64_t drawSequence() const override { return sequence(); }
    void drawWorld(Renderer& renderer, const Camera& camera) const override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void registerDrawing(bool on);

    bool registered_ = false;
    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    int inputCapture_ = 0;
};

}  // namespace sd::ui
