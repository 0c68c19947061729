/*
 * Keeps the ids of the pointers pressing and hovering over a control and fades its graphic towards
 * the colour of the resulting state. The pointer handlers just edit these sets; uiTick() works out
 * the state afresh on each call, so a change of interactability needs no event to show.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace sd::ui {

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::allowsInteraction(entity());
}

Graphic* Selectable::targetGraphic() const {
    // The control's own Graphic is the default until setTargetGraphic() is called. After a call
    // with null there is no target, and this fallback stays off.
    if (!targetSet_) return entity().getComponent<Graphic>();
    Entity* e = target_.get();
    return e ? e->getComponent<Graphic>() : nullptr;
}

void Selectable::setTargetGraphic(Graphic* g) {
    // Must run before target_ changes, as targetGraphic() reads it. It frees the old graphic from
    // a leftover state tint.
    if (Graphic* old = targetGraphic()) old->setTintColor(Color::white());
    targetSet_ = true;
    target_ = g ? &g->entity() : nullptr;
    // The new target takes its state colour at once instead of fading from the old one's tint.
    tintStarted_ = false;
}

SelectionState Selectable::currentState() const {
    // The order is the priority: a control disabled during a press shows as disabled though the
    // pointer id is still held.
    if (!isInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (!hoveredBy_.empty()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::stateColor(SelectionState s) const {
    Color c = colors.normal;
    switch (s) {
        case SelectionState::Normal:
            c = colors.normal;
            break;
        case SelectionState::Highlighted:
            c = colors.highlighted;
            break;
        case SelectionState::Pressed:
            c = colors.pressed;
            break;
        case SelectionState::Disabled:
            c = colors.disabled;
            break;
    }
    const float m = colors.colorMultiplier;
    // Each channel is capped at 1, alpha included: 0.8 times 1.5 gives 1, while 0.5 gives 0.75.
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
            std::min(1.0f, c.a * m)};
}

void Selectable::onPointerDown(const PointerEvent& e) {
    if (isInteractable()) pressedBy_.insert(e.pointerId);
}
// Erases without asking for interactability, so a control disabled during a press does not stay
// pressed.
void Selectable::onPointerUp(const PointerEvent& e) {
    pressedBy_.erase(e.pointerId);
}
// Hover is recorded even while disabled, so the highlight appears as soon as the control is
// enabled under the pointer.
void Selectable::onPointerEnter(const PointerEvent& e) {
    hoveredBy_.insert(e.pointerId);
}
void Selectable::onPointerExit(const PointerEvent& e) {
    hoveredBy_.erase(e.pointerId);
}

void Selectable::uiTick(float dt) {
    Graphic* g = targetGraphic();
    if (!g || transition != Transition::ColorTint) return;
    const Color want = stateColor(currentState());
    // The first tick has no earlier tint to fade from, and a zero duration would divide by zero;
    // both jump straight to the colour.
    if (!tintStarted_ || colors.fadeDuration <= 0) {
        tint_ = want;
        tintStarted_ = true;
    } else {
        // Linear fade: each channel moves by at most dt / fadeDuration.
        const float step = dt / colors.fadeDuration;
        // The min and max stop at the target. With dt 0.016 and a duration of 0.1 the step is
        // 0.16, so 1.0 to 0.8 goes through 0.84 and then lands on 0.8.
        auto toward = [step](float a, float b) {
            return a < b ? std::min(b, a + step) : std::max(b, a - step);
        };
        tint_ = {toward(tint_.r, want.r), toward(tint_.g, want.g), toward(tint_.b, want.b),
                 toward(tint_.a, want.a)};
    }
    g->setTintColor(tint_);
}

void Selectable::onEnable() {
    scene().system<UiSystem>().addTickable(*this);
}

void Selectable::onDisable() {
    // Ids kept from before could leave the control looking pressed or highlighted when it is
    // enabled again.
    pressedBy_.clear();
    hoveredBy_.clear();
    if (auto* ui = scene().findSystem<UiSystem>()) ui->removeTickable(*this);
}

}  // namespace sd::ui
