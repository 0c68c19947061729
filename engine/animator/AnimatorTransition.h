#pragma once
// A way out of an animator state: taken at the first update where all its conditions hold
// (and, with an exit time, once the state has played that far). Built in code:
//
//     anim.addTransition("Idle", "Open").when("isopen");
//     anim.addTransition("Open", "Idle").whenNot("isopen");
//     anim.addAnyStateTransition("Chat").when("chat");                  // a trigger
//     anim.addTransition("Emote", "Idle").exitTime(1.0f);               // when the clip ends
//     anim.addTransition("Idle", "Emote2").whenEquals("emjoyState", 2);
//
// Triggers named in the conditions of a transition are reset when it is taken (consumed);
// a trigger no transition uses stays set until one does or resetTrigger is called.
#include <string>
#include <vector>

namespace sd {

class Animator;

class AnimatorTransition {
public:
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEquals };
    struct Condition {
        Mode mode = Mode::If;
        std::string parameter;
        float threshold = 0.0f;
    };

    /// The bool is true, or the trigger is set (an int or float: not zero).
    AnimatorTransition& when(std::string parameter);
    /// The bool is false.
    AnimatorTransition& whenNot(std::string parameter);
    /// An int or float parameter compared with a value.
    AnimatorTransition& whenGreater(std::string parameter, float value);
    AnimatorTransition& whenLess(std::string parameter, float value);
    AnimatorTransition& whenEquals(std::string parameter, int value);
    AnimatorTransition& whenNotEquals(std::string parameter, int value);
    /// Has exit time: taken only once the state's normalized time (1 = one pass of its clip)
    /// is at least `normalized`. Without conditions the transition is taken right then.
    AnimatorTransition& exitTime(float normalized = 1.0f);
    /// For any-state transitions: may restart the state it leads to (off by default, so a
    /// condition that stays true does not restart the state every frame).
    AnimatorTransition& allowToSelf(bool allow = true);

    const std::vector<Condition>& conditions() const { return conditions_; }
    bool hasExitTime() const { return hasExitTime_; }
    float exitTimeValue() const { return exitTime_; }

private:
    friend class Animator;
    AnimatorTransition(int from, int to) : from_(from), to_(to) {}

    int from_ = -1;  // state index; -1 for any state
    int to_ = 0;
    std::vector<Condition> conditions_;
    bool hasExitTime_ = false;
    float exitTime_ = 1.0f;
    bool toSelf_ = false;
};

}  // namespace sd
