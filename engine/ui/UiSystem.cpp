/*
 * Runs a scene's UI through the frame: it lays out changed canvases, feeds input events to one
 * pointer router per input reader and to the focused field, ticks the widgets, and lays out again
 * late in the frame. Hit tests and drawing rely on the rects the last layout pass left. Hit tests
 * walk canvases and graphics in reverse draw order, so what is drawn last is hit first. Canvases,
 * tickables and the focused field are held by plain pointer, so they must be removed before they
 * are destroyed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusRim.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/detail/PointerRouter.h"

namespace sd::ui {
namespace {

// Syncs a parent before its children, whose rects are placed within it. With onlyChanged, an
// unchanged child is skipped with everything below it; the Entity passed in is synced regardless.
void syncTree(Entity& e, bool onlyChanged) {
    if (RectTransform* rt = RectTransform::of(e)) rt->syncToParent();
    for (Entity* c : e.children())
        if (!onlyChanged || !LayoutRebuilder::unchangedSinceLastPass(*c)) syncTree(*c, onlyChanged);
}

// The last sync of a pass: the subtree is laid out, its rects are recorded as settled and its
// marks go.
void syncAndSettle(Entity& e, bool onlyChanged) {
    if (RectTransform* rt = RectTransform::of(e)) {
        rt->syncToParent();
        rt->recordSettled();
    }
    for (Entity* c : e.children())
        if (!onlyChanged || !LayoutRebuilder::unchangedSinceLastPass(*c))
            syncAndSettle(*c, onlyChanged);
    e.clearLayoutDirty();
}

// Graphics below `e` in draw order (parents first, earlier siblings first).
void collectGraphics(Entity& e, std::vector<Graphic*>& out) {
    if (!e.activeInHierarchy()) return;
    e.forEachComponent<Graphic>([&](Graphic& g) {
        if (g.isActiveAndEnabled()) out.push_back(&g);
    });
    for (Entity* c : e.children()) collectGraphics(*c, out);
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : SceneSystem(scene) {}

// Makes the reader's router on first use. The map holds it by unique_ptr, so the reference stays
// good while other readers' routers come and go.
detail::PointerRouter& UiSystem::router(int reader) {
    auto& r = routers_[reader];
    if (!r) r = std::make_unique<detail::PointerRouter>(*this, reader);
    return *r;
}

// Climbs to the topmost Entity and takes the reader of the Canvas there, so a nested canvas's own
// setting has no effect. With no Canvas at the root the result is 0, the screens' reader.
int UiSystem::readerOf(const Entity& e) {
    const Entity* root = &e;
    while (root->parent()) root = root->parent();
    const Canvas* c = root->getComponent<Canvas>();
    return c ? c->inputCapture() : 0;
}

UiSystem::~UiSystem() = default;

Vec2 UiSystem::screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UiSystem::addCanvas(Canvas& c) {
    // A second registration is ignored; otherwise the canvas would be laid out and hit-tested
    // twice per pass.
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end())
        canvases_.push_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase(canvases_, &c);
}

void UiSystem::addTickable(UiTickable& t) {
    if (std::find(tickables_.begin(), tickables_.end(), &t) == tickables_.end())
        tickables_.push_back(&t);
}

void UiSystem::removeTickable(UiTickable& t) {
    std::erase(tickables_, &t);
}

std::vector<Canvas*> UiSystem::canvasesInDrawOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Render mode outranks sortingOrder: a world-space canvas with order 5 still comes before
        // a screen canvas with order 0.
        const bool wa = a->renderMode() == RenderMode::WorldSpace;
        const bool wb = b->renderMode() == RenderMode::WorldSpace;
        if (wa != wb) return wa;
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->sequence() < b->sequence();
    });
    return out;
}

void UiSystem::layout() {
    layoutPass(true);
}

// Works in three stages: fit and lay out the canvases, let widgets adjust their parts from the
// fresh rects, then sync once more and settle. The dirty marks have to survive until the last
// stage, which uses them to choose its canvases.
void UiSystem::layoutPass(bool everything) {
    FrameProfiler::Scope timing(FrameProfiler::Phase::UiLayout);
    const Vec2 screen = screenSize();
    const auto canvases = canvasesInDrawOrder();
    for (Canvas* c : canvases) {
        const Vec2 before = c->rectTransform().sizeDelta();
        c->fitToScreen(screen);
        // A changed screen size shows up only as a new sizeDelta here, so the canvas is marked by
        // hand before the dirty test below.
        if (c->rectTransform().sizeDelta() != before) c->entity().markLayoutDirty();
        if (!everything && !c->entity().layoutDirty()) continue;
        // A frame's pass visits only the subtrees that changed or whose rect was moved.
        LayoutRebuilder::rebuild(c->entity(), !everything);
        syncTree(c->entity(), !everything);  // widgets below read world corners
        ++lastLaidOut_;
    }
    // Iterates over a copy because uiLayout may add or remove tickables. The lookup in the live
    // list skips a widget that an earlier one removed, before its pointer is used.
    const auto widgets = tickables_;
    for (UiTickable* t : widgets)
        if (std::find(tickables_.begin(), tickables_.end(), t) != tickables_.end()) t->uiLayout();
    // The dirty mark is read afresh here, so a canvas skipped above but marked by a widget's
    // uiLayout is synced too.
    for (Canvas* c : canvases)
        if (everything || c->entity().layoutDirty()) syncAndSettle(c->entity(), !everything);
}

std::vector<Graphic*> UiSystem::raycastAll(Vec2 screen) const {
    return raycastAll(screen, -1);
}

// A negative reader accepts the canvases of all readers. Both loops run backwards, over canvases
// and over the graphics in each, which makes the first hit the top-most one.
std::vector<Graphic*> UiSystem::raycastAll(Vec2 screen, int reader) const {
    std::vector<Graphic*> hits;
    auto canvases = canvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if ((*it)->renderMode() != RenderMode::ScreenSpaceOverlay) continue;
        if (reader >= 0 && (*it)->inputCapture() != reader) continue;
        std::vector<Graphic*> graphics;
        collectGraphics((*it)->entity(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* gr = *g;
            if (!gr->raycastTarget() || !CanvasGroup::allowsRaycasts(gr->entity())) continue;
            // The point must also pass the masks, so a row scrolled out of its viewport takes no
            // pointer although its rect still covers the point.
            if (!gr->raycastHit(screen) || !RectMask::passes(gr->entity(), screen)) continue;
            hits.push_back(gr);
        }
    }
    return hits;
}

Graphic* UiSystem::raycast(Vec2 screen) const {
    const auto hits = raycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

Graphic* UiSystem::raycast(Vec2 screen, int reader) const {
    const auto hits = raycastAll(screen, reader);
    return hits.empty() ? nullptr : hits.front();
}

InputField* UiSystem::focusedField() const {
    return focused_;
}

void UiSystem::setFocusedField(InputField* field) {
    if (focused_ == field) return;
    InputField* old = focused_;
    // The new field is stored before the old one hears of the loss, so a handler that asks for the
    // focused field sees the new state. Text input stops only if nothing holds focus after that
    // call; moving from one field to another keeps it running.
    focused_ = field;
    if (old) old->onFocusLost();
    if (!focused_) Input::stopTextInput();
}

void UiSystem::preUpdate(float /*dt*/) {
    // Reset here and not in lateUpdate, so the count covers both passes of the frame.
    lastLaidOut_ = 0;
    // Layout comes before routing because the hit tests below need current rects.
    layoutPass(false);
    const int reader = Input::captureTop();
    if (reader != routedReader_) {
        // The input changed hands: what was pressed on the other canvases is let go, unclicked.
        for (auto& [id, r] : routers_)
            if (id != reader) r->cancelAll();
        // Reader 0's router is kept for when the input returns to the screens; its pointers were
        // cancelled above if it lost the input. Routers of other past readers are dropped.
        std::erase_if(routers_, [reader](const auto& kv) { return kv.first != reader && kv.first != 0; });
        routedReader_ = reader;
    }
    const auto events = Input::view(reader).events();
    // A press anywhere but on the focused field ends its editing before the press is routed.
    for (const InputEvent& e : events) {
        if (e.type != InputEventType::PointerDown || !focused_) continue;
        Graphic* hit = raycast(e.position, reader);
        Entity& fe = focused_->entity();
        // A hit on a child of the field, such as its text, counts as a press on the field and
        // keeps the focus.
        if (!hit || !(&hit->entity() == &fe || hit->entity().isChildOf(fe)))
            setFocusedField(nullptr);
    }
    // One event at a time: a click that hands the input to a panel (a video opening) leaves the
    // rest of the frame's events to nobody.
    detail::PointerRouter& r = router(reader);
    for (const InputEvent& e : events) {
        if (Input::captureTop() != reader) break;
        r.route({&e, 1});
    }
    // Checked again since a pointer handler may have handed the input over; the keys of this frame
    // then reach no field.
    if (Input::captureTop() == reader) routeKeyboard(reader);
    tickWidgets(Time::unscaledDeltaTime());
}

void UiSystem::lateUpdate(float /*dt*/) {
    layoutPass(false);
}

void UiSystem::routeKeyboard(int reader) {
    // A focused field on another reader's canvas keeps its focus but receives no keys until its
    // reader holds the input again.
    if (focused_ && readerOf(focused_->entity()) == reader) focused_->processEvents(Input::view(reader).events());
}

void UiSystem::tickWidgets(float dt) {
    // Copied and rechecked as in layoutPass, since uiTick may remove other widgets.
    const auto widgets = tickables_;
    for (UiTickable* t : widgets)
        if (std::find(tickables_.begin(), tickables_.end(), t) != tickables_.end()) t->uiTick(dt);
}

void UiSystem::onEntityDestroyed(Entity& e) {
    // Only the pointer is dropped; onFocusLost is not called on a field whose Entity is going
    // away.
    if (focused_ && &focused_->entity() == &e) focused_ = nullptr;
}

void UiSystem::onSceneUnload() {
    for (auto& [id, r] : routers_) r->clear();
    canvases_.clear();
    tickables_.clear();
    if (focused_) Input::stopTextInput();
    focused_ = nullptr;
}

namespace {

// Parents before children; each level composes its world matrix and group alpha from its
// parent's, as CanvasGroup::effectiveAlpha and Entity::worldMatrix would walking up.
void drawTree(Renderer& r, const Entity& e, const UiDrawContext& parent) {
    if (!e.activeInHierarchy()) return;
    // A keyboard focus highlight while the player uses touch or the mouse.
    if (const FocusRim* rim = e.getComponent<FocusRim>(); rim && rim->enabled() && !Input::focusShown()) return;
    // Each Entity works on its own copy of the context, so its matrix and alpha reach its children
    // but not its siblings.
    UiDrawContext ctx = parent;
    ctx.walked = true;
    ctx.world = parent.world.times(e);
    float groups = 1.0f;
    bool ignoreParents = false;
    e.forEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
        if (!g.isActiveAndEnabled()) return;
        groups *= math::clamp01(g.alpha());
        if (g.ignoreParentGroups()) ignoreParents = true;
    });
    // Groups on one Entity multiply, and ignoring parents drops only the inherited part. With an
    // inherited alpha of 0.4 and an own group of 0.5 the result is 0.2, or 0.5 if the group
    // ignores its parents.
    ctx.alpha = (ignoreParents ? 1.0f : parent.alpha) * groups;
    e.forEachComponent<Graphic>([&](const Graphic& g) {
        if (g.isActiveAndEnabled()) g.draw(r, ctx);
    });
    const RectMask* mask = e.getComponent<RectMask>();
    // Clip rectangles are in screen pixels, so masks clip only when no camera is in use. The
    // Entity's own graphics are already drawn by now; the mask cuts its children alone.
    const bool clip = mask && mask->isActiveAndEnabled() && !ctx.camera;
    if (clip) {
        const UiRect s = mask->screenRect();
        // Rounds outwards so partly covered edge pixels stay visible: x 10.4 with width 20.2 spans
        // 10 to 31, a clip 21 wide.
        const int x0 = static_cast<int>(std::floor(s.x)), y0 = static_cast<int>(std::floor(s.y));
        const int x1 = static_cast<int>(std::ceil(s.x + s.width)),
                  y1 = static_cast<int>(std::ceil(s.y + s.height));
        r.pushClip({x0, y0, x1 - x0, y1 - y0});
    }
    for (const Entity* c : e.children()) drawTree(r, *c, ctx);
    if (clip) r.popClip();
}

}  // namespace

void UiSystem::drawCanvas(Renderer& renderer, const Canvas& canvas, const Camera* camera) const {
    FrameProfiler::Scope timing(FrameProfiler::Phase::UiDraw);
    UiDrawContext ctx;
    // A camera passed for a screen canvas is ignored, which also keeps its masks working in
    // drawTree.
    ctx.camera = canvas.renderMode() == RenderMode::WorldSpace ? camera : nullptr;
    // The walk starts at the canvas itself, so the matrix and alpha of any Entities above it have
    // to be supplied here.
    if (const Entity* p = canvas.entity().parent()) {
        ctx.world = p->worldMatrix();
        ctx.alpha = CanvasGroup::effectiveAlpha(*p);
    }
    drawTree(renderer, canvas.entity(), ctx);
}

}  // namespace sd::ui
