#pragma once
// Fades and locks a whole UI subtree: alpha multiplies every graphic below it, interactable
// false makes every button, slider, field and joystick below it ignore input, and
// blocksRaycasts false lets pointers pass through its graphics to whatever lies beneath.
// Groups nest (values multiply / combine) unless a group ignores its parents.
#include "engine/scene/Component.h"

namespace sd {
class Entity;
}

namespace sd::ui {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParent_; }
    void setIgnoreParentGroups(bool v) { ignoreParent_ = v; }

    /// Product of the alphas of the active groups on `e` and its ancestors (0..1).
    static float effectiveAlpha(const Entity& e);
    /// False when an active group on `e` or an ancestor is not interactable.
    static bool allowsInteraction(const Entity& e);
    /// False when an active group on `e` or an ancestor does not block raycasts.
    static bool allowsRaycasts(const Entity& e);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParent_ = false;
};

}  // namespace sd::ui
