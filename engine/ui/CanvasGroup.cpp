/*
 * Combines the active groups met while climbing from an Entity to its root: alphas multiply, and
 * one false flag is enough to refuse interaction or raycasts. Two nested groups at 0.5 give 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/scene/Entity.h"

namespace sd::ui {
namespace {

template <class Fn>
void forEachGroup(const Entity& e, Fn&& fn) {
    for (const Entity* p = &e; p; p = p->parent()) {
        bool stop = false;
        p->forEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (!g.isActiveAndEnabled()) return;
            fn(g);
            // Only ends the climb after this Entity: its other groups still count.
            if (g.ignoreParentGroups()) stop = true;
        });
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::effectiveAlpha(const Entity& e) {
    float a = 1.0f;
    forEachGroup(e, [&](const CanvasGroup& g) { a *= math::clamp01(g.alpha()); });
    return a;
}

bool CanvasGroup::allowsInteraction(const Entity& e) {
    bool ok = true;
    forEachGroup(e, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::allowsRaycasts(const Entity& e) {
    bool ok = true;
    forEachGroup(e, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

}  // namespace sd::ui
