/*
 * Answers a state's entry by drawing an integer from a list and passing it to the animator as a
 * parameter.
 */
#include "game/extras/RandomAnim.h"

#include "engine/animator/Animator.h"
#include "engine/animator/AnimatorState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void RandomAnim::attachTo(sd::AnimatorState& state) {
    // The callback keeps its own copy, so later changes to this object's name or array don't reach
    // it.
    RandomAnim copy = *this;
    state.onEnter([copy](sd::Animator& a) mutable { copy.OnStateEnter(a); });
}

int RandomAnim::valueAt(int index) const {
    if (m_stateIDArray.empty()) return 0;
    // An index outside the array falls back to the first entry.
    if (index < 0 || index >= static_cast<int>(m_stateIDArray.size())) index = 0;
    return m_stateIDArray[static_cast<size_t>(index)];
}

void RandomAnim::OnStateEnter(sd::Animator& animator) {
    const int n = static_cast<int>(m_stateIDArray.size());
    // From 1: the first entry is the state's own resting value and is never drawn.
    const int index = n > 1 ? sd::Random::Cosmetic::range(1, n) : 0;
    const int value = valueAt(index);
    sd::Log::write(m_parametersName, "-->", value);
    animator.setInteger(m_parametersName, value);
}
