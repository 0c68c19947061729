#pragma once
// One state of an animator: a name, the clip it plays, its speed, and optional calls when it
// is entered and left (the place for "state behaviours" such as a random emote picker that
// sets a parameter each time its state is entered).
#include <functional>
#include <string>

#include "engine/animator/AnimationClip.h"

namespace sd {

class Animator;

class AnimatorState {
public:
    const std::string& name() const { return name_; }
    AnimationClip& clip() { return clip_; }
    const AnimationClip& clip() const { return clip_; }

    /// Plays its clip faster (2) or slower (0.5).
    AnimatorState& setSpeed(float speed);
    float speed() const { return speed_; }
    /// Called when the state is entered (after the previous state's onExit) / left.
    AnimatorState& onEnter(std::function<void(Animator&)> fn);
    AnimatorState& onExit(std::function<void(Animator&)> fn);

private:
    friend class Animator;
    AnimatorState(std::string name, AnimationClip clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    std::string name_;
    AnimationClip clip_;
    float speed_ = 1.0f;
    std::function<void(Animator&)> enter_;
    std::function<void(Animator&)> exit_;
};

}  // namespace sd
