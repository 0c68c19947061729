#pragma once
// Base of the widgets a pointer works (Button, Slider, Scrollbar, InputField): the
// interactable switch and the colour tint of a target graphic per state. The tint multiplies
// the target's own colour, so game code can still set the graphic's colour; it fades over
// fadeDuration seconds of unscaled time.
//
// A widget is interactable when its own flag is set and no CanvasGroup above it says no.
#include <set>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace sd::ui {

class Graphic;

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted = Color::rgb8(245, 245, 245);
    Color pressed = Color::rgb8(200, 200, 200);
    Color disabled = Color::rgb8(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds
};

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public UiTickable,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool v) { interactable_ = v; }
    /// Own flag and every CanvasGroup above.
    bool isInteractable() const;

    /// The graphic that is tinted (by default the first Graphic on the same Entity).
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g);
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    SelectionState currentState() const;
    /// Held down by at least one pointer that is still over it.
    bool isPressed() const { return !pressedBy_.empty() && !hoveredBy_.empty(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void uiTick(float dt) override;

    void onEnable() override;
    void onDisable() override;

private:
    Color stateColor(SelectionState s) const;

    bool interactable_ = true;
    EntityRef target_;
    bool targetSet_ = false;
    std::set<int> pressedBy_, hoveredBy_;
    Color tint_ = Color::white();
    bool tintStarted_ = false;
};

}  // namespace sd::ui
