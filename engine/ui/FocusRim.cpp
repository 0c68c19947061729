/*
 * Decides whether a highlight is drawn: while focus is not shown, one enabled FocusRim on the
 * Entity or an ancestor hides it.
 */
#include "engine/ui/FocusRim.h"

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"

namespace sd::ui {

bool FocusRim::hides(const Entity& e) {
    if (Input::focusShown()) return false;
    for (const Entity* p = &e; p; p = p->parent()) {
        const FocusRim* rim = p->getComponent<FocusRim>();
        if (rim && rim->enabled()) return true;
    }
    return false;
}

bool FocusRim::drawn(const Entity& e) {
    return e.activeInHierarchy() && !hides(e);
}

}  // namespace sd::ui
