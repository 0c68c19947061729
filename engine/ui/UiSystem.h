#pragma once
// The UI of one scene: its canvases, the layout pass, pointer routing and keyboard focus, and
// drawing. Created by the first Canvas that turns on.
//
// Frame points (as a SceneSystem, order -1000 so it runs before other systems):
//   preUpdate   layout pass of the canvases that changed since the last one; this frame's input events (applied at the frame
//               start) are routed: pointer events to handlers (PointerHandlers.h), text and
//               editing keys to the focused InputField; widgets' state colours advance.
//               The events are those of the reader that holds the input (Input::captureTop):
//               the screens' go to the canvases of the screens, a capture's only to the
//               canvases bound to it (Canvas::setInputCapture). When the holder changes, the
//               pointers pressed on the other canvases are cancelled (no click) and leave.
//               Handlers therefore run before every Behaviour's update.
//   lateUpdate  layout pass again for what changed during the frame, so drawing sees it.
// A canvas is laid out only when something below it changed: a RectTransform's anchors, pivot
// or size, the transform, activity, parent, sibling order or components of a UI Entity, a
// text or an image's sprite, or the screen's size; and within it only the subtrees where
// something changed or whose rect a change above moved or resized (an unmarked subtree whose
// rect is as the last pass left it is skipped whole). Fields of layout groups, layout elements
// and fitters set after building are not watched: call layout() (or
// LayoutRebuilder::markLayoutForRebuild) after changing them.
// Drawing (outside the simulated frame) reads state only.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/SceneSystem.h"

namespace sd {
class Camera;
class Entity;
class Renderer;
}  // namespace sd

namespace sd::ui {

class Canvas;
class Graphic;
class InputField;
namespace detail {
class PointerRouter;
}

/// A widget with per-frame work (register while on): uiTick runs in preUpdate after the
/// pointer events (state colours, caret blink, the joystick's keyboard fallback); uiLayout
/// runs in each layout pass after the layout groups (slider handles, scroll clamping).
class UiTickable {
public:
    virtual ~UiTickable() = default;
    /// dt: unscaled seconds (the UI keeps moving while the game is paused by timeScale).
    virtual void uiTick(float /*dt*/) {}
    virtual void uiLayout() {}
};

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    int order() const override { return -1000; }
    void preUpdate(float dt) override;
    void lateUpdate(float dt) override;
    void onEntityDestroyed(Entity& e) override;
    void onSceneUnload() override;

    /// The screen the canvases fit, in pixels (Screen's size).
    static Vec2 screenSize();

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    /// Screen canvases in draw order (lowest sortingOrder first; ties by creation order),
    /// after the world-space ones.
    std::vector<Canvas*> canvasesInDrawOrder() const;

    /// Places every canvas and runs rect syncing and layout groups on all of them, changed or
    /// not (the frame's own passes only visit the canvases that changed).
    void layout();
    /// Canvases laid out by this frame's passes so far (diagnostics and tests).
    int canvasesLaidOutThisFrame() const { return lastLaidOut_; }

    /// Graphics that can take a pointer at this screen point, top-most first (every canvas).
    std::vector<Graphic*> raycastAll(Vec2 screenPx) const;
    /// The same among the canvases of one reader (Canvas::inputCapture; 0 the screens').
    std::vector<Graphic*> raycastAll(Vec2 screenPx, int inputCapture) const;
    /// The top-most one, or nullptr.
    Graphic* raycast(Vec2 screenPx) const;
    Graphic* raycast(Vec2 screenPx, int inputCapture) const;

    /// Keyboard focus for text entry (one field at a time).
    InputField* focusedField() const;
    void setFocusedField(InputField* field);

    void addTickable(UiTickable& t);
    void removeTickable(UiTickable& t);

    /// Draws one canvas's tree in hierarchy order, clipped by its RectMasks. The render pass
    /// calls it through the canvas (a screen layer, or a world drawable with its camera).
    void drawCanvas(Renderer& renderer, const Canvas& canvas, const Camera* camera) const;

private:
    void layoutPass(bool everything);
    void routeKeyboard(int reader);
    void tickWidgets(float unscaledDt);

    std::vector<Canvas*> canvases_;
    std::vector<UiTickable*> tickables_;
    detail::PointerRouter& router(int inputCapture);
    /// The canvas reader of the field's canvas (Canvas::inputCapture).
    static int readerOf(const Entity& e);

    std::map<int, std::unique_ptr<detail::PointerRouter>> routers_;  // by reader
    int routedReader_ = 0;
    InputField* focused_ = nullptr;
    int lastLaidOut_ = 0;
};

}  // namespace sd::ui
