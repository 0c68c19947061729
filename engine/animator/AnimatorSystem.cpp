#include "engine/animator/AnimatorSystem.h"

#include <algorithm>

#include "engine/animator/Animator.h"
#include "engine/scene/Time.h"

namespace sd {

void AnimatorSystem::add(Animator& a) {
    if (a.inSystem_) return;
    a.inSystem_ = true;
    auto at = std::upper_bound(running_.begin(), running_.end(), &a, [](Animator* x, Animator* y) {
        return x->sequence() < y->sequence();
    });
    running_.insert(at, &a);
}

void AnimatorSystem::remove(Animator& a) {
    if (!a.inSystem_) return;
    a.inSystem_ = false;
    std::erase(running_, &a);
}

void AnimatorSystem::postUpdate(float dt) {
    const float unscaled = Time::unscaledDeltaTime();
    // Event handlers may enable or disable animators: run over a copy, skipping those that
    // were switched off meanwhile (their memory lives until the end of the frame).
    snapshot_ = running_;
    for (Animator* a : snapshot_) {
        if (!a->inSystem_) continue;
        a->update(a->usesUnscaledTime() ? unscaled : dt);
    }
}

void AnimatorSystem::onSceneUnload() {
    for (Animator* a : running_) a->inSystem_ = false;
    running_.clear();
    snapshot_.clear();
}

}  // namespace sd
