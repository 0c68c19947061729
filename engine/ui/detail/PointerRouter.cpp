/*
 * Turns raw pointer events into down, up, click, drag, hover and scroll calls on the handlers of
 * UI Entities. A press looks up its targets once, by climbing from the hit graphic, and the
 * pointer's record keeps them until release, so a drag goes on reaching its target after the
 * pointer has left it. Moves update hover and may start a drag, which can take the press away from
 * a button. A release sends up, then click, then end of drag, and clears the targets.
 */
#include "engine/ui/detail/PointerRouter.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace sd::ui::detail {
namespace {

// Handlers are interfaces beside Component: the cast back finds the component's state.
template <class T>
bool isOn(T& handler) {
    const auto* c = dynamic_cast<const Component*>(&handler);
    return c && c->isActiveAndEnabled();
}

template <class T>
bool hasHandler(const Entity& e) {
    bool found = false;
    e.forEachComponent<T>([&](T& h) { found = found || isOn(h); });
    return found;
}

// The first Entity from `from` up the hierarchy with an active handler of kind T.
template <class T>
Entity* findTarget(Entity* from) {
    // Climbing lets a press on a button's label reach the button. An Entity whose handlers are all
    // switched off is passed over in favour of one further up.
    for (Entity* e = from; e; e = e->parent())
        if (e->activeInHierarchy() && hasHandler<T>(*e)) return e;
    return nullptr;
}

// Calls fn on every active handler of kind T on `e`. Handlers may change the scene; the list is
// taken first and each one is checked again before its call.
template <class T, class Fn>
void send(Entity* e, Fn&& fn) {
    if (!e) return;
    std::vector<T*> list;
    e->forEachComponent<T>([&](T& h) {
        if (isOn(h)) list.push_back(&h);
    });
    for (T* h : list)
        if (isOn(*h)) fn(*h);
}

Entity* entityOf(Graphic* g) {
    return g ? &g->entity() : nullptr;
}

// One handler that declines the threshold turns it off for the whole Entity; the drag then starts
// on the first move.
bool wantsThreshold(Entity* e) {
    bool use = true;
    send<DragHandler>(e, [&](DragHandler& h) { use = use && h.useDragThreshold(); });
    return use;
}

}  // namespace

void PointerRouter::route(std::span<const InputEvent> events) {
    for (const InputEvent& ev : events) {
        switch (ev.type) {
            case InputEventType::PointerDown: {
                Pointer& p = pointers_[ev.pointerId];
                // A down on a pointer still pressed (a lost up) releases it first.
                if (p.pressed) onUp(ev.pointerId, p, p.position, true);
                onDown(ev.pointerId, p, ev.position);
                break;
            }
            case InputEventType::PointerMove:
                onMove(ev.pointerId, pointers_[ev.pointerId], ev.position);
                break;
            case InputEventType::PointerUp:
            case InputEventType::PointerCancel:
                // An up or cancel for a pointer that is unknown or not pressed is ignored, so
                // handlers get no up without a down.
                if (auto it = pointers_.find(ev.pointerId);
                    it != pointers_.end() && it->second.pressed) {
                    const bool cancel = ev.type == InputEventType::PointerCancel;
                    // A cancel is reported at the last known position, not at the one in the
                    // event.
                    onUp(ev.pointerId, it->second, cancel ? it->second.position : ev.position,
                         cancel);
                    // Touch pointers are forgotten on release. Pointer 0, the mouse, keeps its
                    // record because it goes on hovering between presses.
                    if (ev.pointerId != 0) pointers_.erase(ev.pointerId);
                }
                break;
            case InputEventType::Wheel:
                onWheel(ev.wheel);
                break;
            default:
                break;
        }
    }
}

Entity* PointerRouter::hitAt(Vec2 pos) const {
    return entityOf(ui_.raycast(pos, reader_));
}

void PointerRouter::cancelAll() {
    for (auto& [id, p] : pointers_) {
        if (p.pressed) onUp(id, p, p.position, true);
        // Needed for pointers that hover without being pressed, which onUp above does not handle;
        // they get their exit call here.
        updateHover(id, p, nullptr);
    }
    pointers_.clear();
}

void PointerRouter::onDown(int id, Pointer& p, Vec2 pos) {
    // The record starts afresh except for hover, which updateHover needs in order to send the exit
    // to the Entity the pointer was over before.
    const EntityRef hover = p.hover;
    p = Pointer{};
    p.hover = hover;
    p.pressed = true;
    p.eligibleForClick = true;
    p.position = p.pressPosition = p.lastDragPosition = pos;
    Entity* hit = hitAt(pos);
    updateHover(id, p, hit);
    Entity* down = findTarget<PointerDownHandler>(hit);
    p.down = down;
    // Each kind of handler is looked up separately and may land on a different Entity: on a button
    // in a scrolling list, down and click can go to the button while drag goes to the list. All
    // are found before any handler runs, since a handler may change the scene.
    p.up = findTarget<PointerUpHandler>(hit);
    p.click = findTarget<PointerClickHandler>(hit);
    p.drag = findTarget<DragHandler>(hit);
    PointerEvent e{id, pos, pos, {}, {}, false, down, hit};
    send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void PointerRouter::onMove(int id, Pointer& p, Vec2 pos) {
    p.position = pos;
    Entity* hit = hitAt(pos);
    updateHover(id, p, hit);
    if (!p.pressed) return;
    Entity* drag = p.drag.get();
    if (!drag) return;
    if (!p.dragging) {
        // Measured from the press position, not the previous move, so many small steps add up to a
        // drag.
        const bool passed = Vec2::distance(pos, p.pressPosition) >= kDragThreshold;
        if (!passed && wantsThreshold(drag)) return;
        p.dragging = true;
        // A drag taken by another Entity than the pressed one releases the press: dragging a
        // list that was touched on one of its buttons must not click the button.
        Entity* pressed = p.down.get() ? p.down.get() : p.up.get();
        if (!pressed) pressed = p.click.get();
        if (pressed != drag) {
            PointerEvent up{id, pos, p.pressPosition, {}, {}, false, p.down.get(), hit};
            send<PointerUpHandler>(p.up.get(), [&](PointerUpHandler& h) { h.onPointerUp(up); });
            // Cleared so the later release does not send a second up to the same Entity. The drag
            // target stays and receives the rest of the gesture.
            p.up = {};
            p.down = {};
            p.eligibleForClick = false;
        }
        PointerEvent begin{id, pos, p.pressPosition, {}, {}, true, p.down.get(), hit};
        send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(begin); });
    }
    // The delta runs from the last reported drag position, which starts as the press position, so
    // movement before the threshold is not lost. Pressed at x 100, with a move to 106 below the
    // threshold and one to 115 starting the drag, the first delta is 15.
    PointerEvent e{id, pos, p.pressPosition, pos - p.lastDragPosition, {}, true, p.down.get(), hit};
    p.lastDragPosition = pos;
    send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onDrag(e); });
}

void PointerRouter::onUp(int id, Pointer& p, Vec2 pos, bool cancelled) {
    p.position = pos;
    p.pressed = false;
    Entity* hit = cancelled ? nullptr : hitAt(pos);
    PointerEvent e{id, pos, p.pressPosition, {}, {}, p.dragging, p.down.get(), hit};
    send<PointerUpHandler>(p.up.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
    Entity* click = p.click.get();
    // The release must resolve to the same click target as the press: sliding from a button's
    // label to its edge still clicks, letting go elsewhere does not. A drag handled by the pressed
    // Entity itself leaves the click possible.
    if (!cancelled && p.eligibleForClick && click && findTarget<PointerClickHandler>(hit) == click)
        send<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    if (p.dragging) {
        e.delta = {};
        send<EndDragHandler>(p.drag.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
    }
    p.dragging = false;
    p.down = p.up = p.click = p.drag = {};
    // A finger leaves the screen: it is over nothing any more. The mouse stays where it is.
    updateHover(id, p, id == 0 ? hit : nullptr);
}

void PointerRouter::onWheel(Vec2 notches) {
    // Wheel events are aimed at the mouse position and go out as pointer 0, whatever touches are
    // active.
    const Vec2 pos = Input::mousePosition();
    Entity* hit = hitAt(pos);
    PointerEvent e{0, pos, pos, {}, notches, false, nullptr, hit};
    send<ScrollHandler>(findTarget<ScrollHandler>(hit), [&](ScrollHandler& h) { h.onScroll(e); });
}

void PointerRouter::updateHover(int id, Pointer& p, Entity* hit) {
    // Hover is decided by enter handlers alone. Moving between two children of the same target
    // finds the same Entity and sends nothing.
    Entity* target = findTarget<PointerEnterHandler>(hit);
    Entity* old = p.hover.get();
    if (target == old) return;
    PointerEvent e{id, p.position, p.pressPosition, {}, {}, p.dragging, p.down.get(), hit};
    // The new target is stored before the calls, so the record is already current when a handler
    // runs. Exit goes out before enter.
    p.hover = target;
    send<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.onPointerExit(e); });
    send<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
}

}  // namespace sd::ui::detail
