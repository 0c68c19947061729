#pragma once
// A clickable widget: onClick listeners run, in the order they were added, when a pointer
// goes down and up on the button (see PointerHandlers.h) while it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace sd::ui {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<>& onClick() { return onClick_; }
    /// Runs the click as a pointer would (nothing when not interactable).
    void press();

    void onPointerClick(const PointerEvent& e) override;

private:
    UiEvent<> onClick_;
};

}  // namespace sd::ui
