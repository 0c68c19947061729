#pragma once
// An animator: a small state machine on an Entity whose states play clips (AnimationClip),
// driven by named parameters that game code sets ("isopen", "close", "emjoy", "run", ...).
//
// Building (content code, usually while the scene is built):
//
//     auto& anim = robot.addComponent<Animator>();
//     anim.addBool("isopen").addTrigger("chat");
//     anim.addState("Closed", closedClip);                // the first state is the entry state
//     anim.addState("Open", openClip);                    // openClip has .event(0.5f, "OpenAfter")
//     anim.addTransition("Closed", "Open").when("isopen");
//     anim.addTransition("Open", "Closed").whenNot("isopen");
//     anim.bindEvent("OpenAfter", [robot = &aiRobot] { robot->OpenAfter(); });
//
// Game code then only sets parameters: anim->setBool("isopen", true), setTrigger("chat").
//
// Update point: the scene's AnimatorSystem calls update(dt) in the systems' postUpdate, after
// the TweenSystem, once per frame for every enabled animator on an active Entity, in creation
// order. Each update: the state's time advances (scaled time unless setUnscaledTime), its
// clip is written at the new time (tracks, then its tween), the events passed fire, and then
// at most one transition is taken (any-state transitions first, then the state's own, each in
// the order they were added); the new state is written at its time 0 and its events at 0 fire
// in the same update. A parameter set during a frame's update is seen in that frame.
//
// A disabled animator (setEnabled(false)) stands still and goes on where it was when enabled
// again. When its Entity is deactivated and activated again (a pooled object), the animator
// starts over from its entry state; the parameters keep their values (reset() restores the
// defaults). The first update after enabling enters the entry state at time 0.
//
// Unknown parameter names are logged (once per name) and ignored; unknown state names in
// addTransition/setEntryState/play are content mistakes and throw std::invalid_argument.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/AnimationClip.h"
#include "engine/animator/AnimatorState.h"
#include "engine/animator/AnimatorTransition.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sd {

class Animator final : public Component {
public:
    enum class ParameterType : std::uint8_t { Bool, Int, Float, Trigger };

    Animator() = default;
    ~Animator() override;

    // --- building
    Animator& addBool(std::string name, bool initial = false);
    Animator& addInteger(std::string name, int initial = 0);
    Animator& addFloat(std::string name, float initial = 0.0f);
    Animator& addTrigger(std::string name);
    /// Adds a state; the first one added is the entry state unless setEntryState names another.
    AnimatorState& addState(std::string name, AnimationClip clip = AnimationClip());
    Animator& setEntryState(std::string_view name);
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);
    AnimatorTransition& addAnyStateTransition(std::string_view to);
    /// The handler of clip events added by name (a Behaviour's entry point).
    Animator& bindEvent(std::string name, std::function<void()> fn);

    // --- parameters
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;  // also true for a set trigger
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // --- state
    /// The current state's name; "" before the first update.
    const std::string& currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    /// Seconds spent in the current state (scaled by the speeds).
    float stateTime() const { return static_cast<float>(time_); }
    /// stateTime / the clip's duration: 1 after one pass, 2.5 half way through a third loop.
    float normalizedTime() const;
    /// Switches to the state at the next update (its time 0), without any transition.
    void play(std::string_view state);
    /// Back to the entry state at the next update, parameters at their initial values.
    void reset();
    void setSpeed(float speed);
    float speed() const { return speed_; }
    void setUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
    bool usesUnscaledTime() const { return unscaled_; }
    int stateCount() const { return static_cast<int>(states_.size()); }

    /// Advances by dt seconds (AnimatorSystem calls this; public for tools and tests).
    void update(float dt);

    // Lifecycle (engine calls).
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    void onHierarchyDeactivated() override;

private:
    friend class AnimatorSystem;
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        float value = 0.0f;  // bools and triggers 0/1, ints exactly
        float initial = 0.0f;
    };

    int stateIndex(std::string_view name) const;
    Parameter* param(std::string_view name, ParameterType type, const char* what);
    const Parameter* param(std::string_view name) const;
    void warnOnce(std::string_view what, std::string_view name) const;

    void enter(int state);
    void leave();
    void evaluate(double from, double to, bool includeFrom);
    void fireEvents(double from, double to, bool includeFrom);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool takeTransition();
    double clipDuration() const { return duration_; }

    std::deque<AnimatorState> states_;            // stable addresses for the builders
    std::deque<AnimatorTransition> transitions_;  // in the order they were added
    std::vector<Parameter> params_;
    std::map<std::string, std::function<void()>, std::less<>> handlers_;
    mutable std::set<std::string, std::less<>> warned_;
    int entry_ = 0;
    int current_ = -1;
    int pending_ = -1;          // state to enter at the next update
    std::uint32_t serial_ = 0;  // counts state entries (events stop when the state changes)
    double time_ = 0.0;
    double duration_ = 0.0;  // of the current state's clip
    Tween clipTween_;        // the current state's tween, when its clip is built from one
    float speed_ = 1.0f;
    bool unscaled_ = false;
    bool restartOnEnable_ = false;
    bool inSystem_ = false;  // listed by the AnimatorSystem
};

}  // namespace sd
