#pragma once
// A random emote picker bound to an animator state: each time the state is entered it draws
// an index from 1 to the array's length - 1 (never 0, uniform, cosmetic stream), logs
// "<parameter>--><value>" and sets the animator's integer parameter to the array's value at
// that index. An empty array sets 0; a one-entry array sets its only value.
#include <string>
#include <vector>

namespace sd {
class Animator;
class AnimatorState;
}  // namespace sd

class RandomAnim {
public:
    /// Binds OnStateEnter to the state's entering (the state behaviour's hook).
    void attachTo(sd::AnimatorState& state);
    void OnStateEnter(sd::Animator& animator);
    /// The value the draw `index` picks (the rule above, without the draw).
    int valueAt(int index) const;

    std::string m_parametersName = "emjoyState";
    std::vector<int> m_stateIDArray{0, 1, 2, 3};
};
