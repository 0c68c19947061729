/*
 * Runs the click listeners only while the button is enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace sd::ui {

void Button::press() {
    if (isActiveAndEnabled() && isInteractable()) onClick_.invoke();
}

void Button::onPointerClick(const PointerEvent& /*e*/) {
    press();
}

}  // namespace sd::ui
