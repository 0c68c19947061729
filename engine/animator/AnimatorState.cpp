/*
 * Chained setters that store a state's speed and its enter and exit calls.
 */
#include "engine/animator/AnimatorState.h"

#include <algorithm>

namespace sd {

AnimatorState& AnimatorState::setSpeed(float speed) {
    // Negative speeds are raised to 0: -1 is stored as 0.
    speed_ = std::max(0.0f, speed);
    return *this;
}

AnimatorState& AnimatorState::onEnter(std::function<void(Animator&)> fn) {
    enter_ = std::move(fn);
    return *this;
}

AnimatorState& AnimatorState::onExit(std::function<void(Animator&)> fn) {
    exit_ = std::move(fn);
    return *this;
}

}  // namespace sd
