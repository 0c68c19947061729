#pragma once
// "sample-animator": a robot whose animator switches states on parameters — the bool "isopen"
// opens it (its "OpenAfter" animation event types a line of text), the bool "run" makes it
// run, the trigger "emjoy" plays an emote from any state (with an event of its own). Buttons
// and the keys O, R and E set them; the readout shows the state and the parameters.
namespace sd {
class Animator;
class Entity;
class Scene;
}  // namespace sd

namespace sd::samples {

class AnimatorSample {
public:
    static void build(Scene& scene);
    /// The robot's states and transitions, animating `body` and `halo` (children of the
    /// animator's Entity).
    static void buildAnimator(Animator& animator, Entity& body, Entity& halo);
};

}  // namespace sd::samples
