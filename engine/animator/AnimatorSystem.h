#pragma once
// Runs the scene's animators: in the systems' postUpdate, after the TweenSystem (an animator
// writing the same property as a tween has the last word), every enabled Animator on an
// active Entity gets update(dt) once, in creation order. Animators add and remove themselves
// as they are enabled and disabled.
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace sd {

class Animator;

class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene& scene) : SceneSystem(scene) {}
    /// After the tween engine (order 0).
    int order() const override { return 10; }

    void postUpdate(float dt) override;
    void onSceneUnload() override;

    void add(Animator& a);
    void remove(Animator& a);
    /// Animators running now.
    int count() const { return static_cast<int>(running_.size()); }

private:
    std::vector<Animator*> running_;  // by creation order
    std::vector<Animator*> snapshot_;
};

}  // namespace sd
