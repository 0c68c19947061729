/*
 * Records the rules of a transition while it is built: each `when` call appends one condition, and
 * every call returns the transition so that calls can be chained. Nothing is evaluated here.
 */
#include "engine/animator/AnimatorTransition.h"

#include <utility>

namespace sd {

AnimatorTransition& AnimatorTransition::when(std::string parameter) {
    // The threshold is unused filler here, since a truth test compares with nothing.
    conditions_.push_back({Mode::If, std::move(parameter), 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenNot(std::string parameter) {
    conditions_.push_back({Mode::IfNot, std::move(parameter), 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenGreater(std::string parameter, float value) {
    conditions_.push_back({Mode::Greater, std::move(parameter), value});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenLess(std::string parameter, float value) {
    conditions_.push_back({Mode::Less, std::move(parameter), value});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenEquals(std::string parameter, int value) {
    // Stored as float like the other thresholds; whole numbers up to 16777216 convert exactly.
    conditions_.push_back({Mode::Equals, std::move(parameter), static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::whenNotEquals(std::string parameter, int value) {
    conditions_.push_back({Mode::NotEquals, std::move(parameter), static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::exitTime(float normalized) {
    // A separate flag, so that an exit time of 0 still counts as one.
    hasExitTime_ = true;
    exitTime_ = normalized;
    return *this;
}

AnimatorTransition& AnimatorTransition::allowToSelf(bool allow) {
    toSelf_ = allow;
    return *this;
}

}  // namespace sd
