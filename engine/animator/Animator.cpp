/*
 * Runs a state machine whose states play clips. Once states, transitions and parameters are
 * declared, update() moves time_, evaluate() samples the clip, drives its tween and fires events,
 * and takeTransition() may then switch state. play() and reset() leave the switch to pending_,
 * which the next update() carries out, so a handler can ask for a state in the middle of an
 * update. A switch goes through leave() and enter(), and enter() raises serial_ so that work begun
 * for the old state can notice and stop.
 */
#include "engine/animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animator/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/core/Guard.h"
#include "engine/scene/Scene.h"

namespace sd {
namespace {

// Arrival this close to an event, a loop end or an exit time counts as arrival: frame times
// are floats and 50 steps of 0.02 s add up to a hair under 1 s.
constexpr double kEps = 1e-5;

}  // namespace

Animator::~Animator() = default;

// --------------------------------------------------------------------------- building

Animator& Animator::addBool(std::string name, bool initial) {
    const float v = initial ? 1.0f : 0.0f;
    params_.push_back({std::move(name), ParameterType::Bool, v, v});
    return *this;
}

// The four kinds of parameter are stored as floats so that conditionsHold() can compare them in
// one way; whole numbers stay exact up to 16,777,216.
Animator& Animator::addInteger(std::string name, int initial) {
    const auto v = static_cast<float>(initial);
    params_.push_back({std::move(name), ParameterType::Int, v, v});
    return *this;
}

Animator& Animator::addFloat(std::string name, float initial) {
    params_.push_back({std::move(name), ParameterType::Float, initial, initial});
    return *this;
}

Animator& Animator::addTrigger(std::string name) {
    params_.push_back({std::move(name), ParameterType::Trigger, 0.0f, 0.0f});
    return *this;
}

AnimatorState& Animator::addState(std::string name, AnimationClip clip) {
    if (stateIndex(name) >= 0) throw std::invalid_argument("动画状态重复：" + name);
    states_.push_back(AnimatorState(std::move(name), std::move(clip)));
    return states_.back();
}

int Animator::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name_ == name) return static_cast<int>(i);
    return -1;
}

namespace {
int requireState(int index, std::string_view name) {
    if (index < 0) throw std::invalid_argument("动画状态不存在：" + std::string(name));
    return index;
}
}  // namespace

Animator& Animator::setEntryState(std::string_view name) {
    entry_ = requireState(stateIndex(name), name);
    return *this;
}

AnimatorTransition& Animator::addTransition(std::string_view from, std::string_view to) {
    const int f = requireState(stateIndex(from), from);
    const int t = requireState(stateIndex(to), to);
    transitions_.push_back(AnimatorTransition(f, t));
    return transitions_.back();
}

AnimatorTransition& Animator::addAnyStateTransition(std::string_view to) {
    transitions_.push_back(AnimatorTransition(-1, requireState(stateIndex(to), to)));
    return transitions_.back();
}

Animator& Animator::bindEvent(std::string name, std::function<void()> fn) {
    handlers_[std::move(name)] = std::move(fn);
    return *this;
}

// --------------------------------------------------------------------------- parameters

void Animator::warnOnce(std::string_view what, std::string_view name) const {
    std::string key(what);
    key += name;
    if (warned_.insert(key).second) Log::write(what, name);
}

const Animator::Parameter* Animator::param(std::string_view name) const {
    for (const Parameter& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Null makes the setters do nothing, so a wrong name or type is logged once, whereas an unknown
// state name throws.
Animator::Parameter* Animator::param(std::string_view name, ParameterType type, const char* what) {
    auto* p = const_cast<Parameter*>(static_cast<const Animator*>(this)->param(name));
    if (!p) {
        warnOnce("动画参数不存在：", name);
        return nullptr;
    }
    if (p->type != type) {
        warnOnce(std::string("动画参数类型不符（") + what + "）：", name);
        return nullptr;
    }
    return p;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = param(name, ParameterType::Bool, "setBool")) p->value = value ? 1.0f : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Parameter* p = param(name, ParameterType::Int, "setInteger"))
        p->value = static_cast<float>(value);
}

void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = param(name, ParameterType::Float, "setFloat")) p->value = value;
}

void Animator::setTrigger(std::string_view name) {
    if (Parameter* p = param(name, ParameterType::Trigger, "setTrigger")) p->value = 1.0f;
}

void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = param(name, ParameterType::Trigger, "resetTrigger")) p->value = 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = param(name);
    return p && (p->type == ParameterType::Bool || p->type == ParameterType::Trigger) &&
           p->value != 0.0f;
}

int Animator::getInteger(std::string_view name) const {
    const Parameter* p = param(name);
    return p && p->type == ParameterType::Int ? static_cast<int>(p->value) : 0;
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = param(name);
    return p && p->type == ParameterType::Float ? p->value : 0.0f;
}

bool Animator::hasParameter(std::string_view name) const {
    return param(name) != nullptr;
}

// --------------------------------------------------------------------------- state

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name_ : none;
}

// time_ is neither wrapped nor clamped, so this can pass 1: a 0.5 s clip at time_ = 1.25 gives
// 2.5, looping or not. A state without length reports 1, as if finished.
float Animator::normalizedTime() const {
    return duration_ > 0.0 ? static_cast<float>(time_ / duration_) : 1.0f;
}

// Throws at once for an unknown state, but the switch waits for the next update(); of several
// calls before it, the last one counts.
void Animator::play(std::string_view state) {
    pending_ = requireState(stateIndex(state), state);
}

// current_ is left alone, so the next update() still runs the old state's exit handler before it
// enters the entry state.
void Animator::reset() {
    for (Parameter& p : params_) p.value = p.initial;
    pending_ = entry_;
}

// Keeps this factor from turning time back, since fireEvents() looks for events between the old
// and the new time. At 0 the clip stands still, yet transitions are still checked.
void Animator::setSpeed(float speed) {
    speed_ = std::max(0.0f, speed);
}

// --------------------------------------------------------------------------- lifecycle

void Animator::onEnable() {
    scene().system<AnimatorSystem>().add(*this);
    if (restartOnEnable_ || (current_ < 0 && pending_ < 0)) {
        if (restartOnEnable_) {
            // A pooled object back in play: start over without closing the old pass.
            clipTween_.kill();
            clipTween_ = {};
            // With no current state the coming leave() returns early and calls no exit handler,
            // which is also why the tween has to be killed here. Parameters keep their values,
            // unlike in reset().
            current_ = -1;
        }
        restartOnEnable_ = false;
        pending_ = entry_;
    }
}

void Animator::onDisable() {
    if (auto* sys = scene().findSystem<AnimatorSystem>()) sys->remove(*this);
}

void Animator::onHierarchyDeactivated() {
    restartOnEnable_ = true;
}

void Animator::onDestroy() {
    clipTween_.kill();
}

// --------------------------------------------------------------------------- running

void Animator::enter(int state) {
    current_ = state;
    time_ = 0.0;
    ++serial_;
    AnimatorState& s = states_[state];
    duration_ = s.clip_.duration();
    if (const auto& build = s.clip_.tweenBuilder()) {
        guardedCall("animator tween clip", [&] { clipTween_ = build(entity()); });
        // evaluate() positions the tween with goTo(), so it must not advance by itself as well,
        // and it has to survive reaching its end because a looping clip rewinds it.
        clipTween_.pause();
        clipTween_.setAutoKill(false);
        if (!s.clip_.hasExplicitDuration() && clipTween_.isActive()) {
            const float full = clipTween_.fullDuration();
            duration_ = full >= 0.0f ? full : clipTween_.duration();
        }
    }
    if (s.enter_) guardedCall("animator onEnter", [&] { s.enter_(*this); });
}

void Animator::leave() {
    if (current_ < 0) return;
    AnimatorState& s = states_[current_];
    if (s.exit_) guardedCall("animator onExit", [&] { s.exit_(*this); });
    clipTween_.kill();
    clipTween_ = {};
}

void Animator::update(float dt) {
    if (states_.empty()) return;
    if (pending_ >= 0) {
        const int next = pending_;
        pending_ = -1;
        leave();
        enter(next);
        // The first moment is the closed range from 0 to 0, so that events at time 0 fire. dt is
        // not spent on the new state.
        evaluate(0.0, 0.0, true);
        takeTransition();
        return;
    }
    if (current_ < 0) return;
    const double from = time_;
    time_ += static_cast<double>(dt) * speed_ * states_[current_].speed_;
    evaluate(from, time_, false);
    takeTransition();
}

void Animator::evaluate(double from, double to, bool includeFrom) {
    const std::uint32_t serial = serial_;
    const AnimationClip& clip = states_[current_].clip_;
    const double d = duration_;
    double t = 0.0;
    bool wrapped = false;
    if (d > 0.0) {
        if (clip.loops()) {
            // In a 0.5 s loop going from 0.48 to 0.52, k is 1, t is 0.02 and wrapped is true, as
            // the old time was in pass 0. At 0.499995 the kEps shift already gives k = 1; to - k *
            // d is then slightly negative and max() lifts it to 0.
            const double k = std::floor((to + kEps) / d);
            t = std::max(0.0, to - k * d);
            wrapped = k > std::floor((from + kEps) / d);
        } else {
            t = std::min(to, d);
            if (t + kEps >= d) t = d;
        }
    }
    guardedCall("animator clip", [&] { clip.sample(static_cast<float>(t)); });
    if (clipTween_.isActive()) {
        if (wrapped) {
            clipTween_.goTo(static_cast<float>(d));  // finish the pass that ended
            clipTween_.rewind();
        }
        clipTween_.goTo(static_cast<float>(t));
    }
    if (serial_ == serial) fireEvents(from, to, includeFrom);
}

void Animator::fireEvents(double from, double to, bool includeFrom) {
    const AnimationClip& clip = states_[current_].clip_;
    const auto& events = clip.events();
    if (events.empty()) return;
    const std::uint32_t serial = serial_;
    // Fires one event; false once a handler switched the state (its other events are void).
    auto fire = [&](const AnimationClip::Event& ev) {
        if (ev.call) {
            guardedCall("animation event", ev.call);
        } else if (auto it = handlers_.find(ev.name); it != handlers_.end() && it->second) {
            guardedCall(ev.name.c_str(), it->second);
        } else {
            warnOnce("动画事件没有接收者：", ev.name);
        }
        // play() called by a handler does not change serial_ until the next update(), hence the
        // test of pending_ as well.
        return serial_ == serial && pending_ < 0;
    };
    // Each event time T fires when from < T <= to (from <= T at a state's first moment),
    // both ends shifted by kEps so that arrival a hair early counts and nothing fires twice.
    auto passed = [&](double at) {
        return (includeFrom ? at + kEps >= from : at > from + kEps) && at <= to + kEps;
    };
    const double d = duration_;
    // Without a length there is no time line to cross: the events fire on entry, in order, and not
    // again.
    if (d <= 0.0) {
        if (!includeFrom) return;
        for (const auto& ev : events)
            if (!fire(ev)) return;
        return;
    }
    if (!clip.loops()) {
        // time_ runs on after a one-shot clip has ended; the length check keeps an event at 0.7 s
        // in a clip set to 0.5 s from firing late.
        for (const auto& ev : events)
            if (ev.time <= d + kEps && passed(ev.time) && !fire(ev)) return;
        return;
    }
    // Passes are tried in order, so the end of one comes before the start of the next: going from
    // 0.48 to 0.52 in a 0.5 s loop, an event at 0.5 fires in pass 0, then one at 0 in pass 1. The
    // cap bounds the work of one update when the step is huge or the clip tiny; passes beyond it
    // fire nothing.
    const auto first = static_cast<long>(std::floor(from / d));
    const auto last = std::min(static_cast<long>(std::floor((to + kEps) / d)), first + 1000);
    for (long k = first; k <= last; ++k)
        for (const auto& ev : events)
            if (passed(static_cast<double>(k) * d + ev.time) && !fire(ev)) return;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // The exit time is a fraction of the clip and a minimum, not a window: 0.75 of 0.8 s opens the
    // transition at 0.6 s, and it stays open. As time_ is not wrapped, 2 on a loop means after two
    // passes.
    if (t.hasExitTime_ && time_ + kEps < static_cast<double>(t.exitTime_) * duration_) return false;
    if (!t.hasExitTime_ && t.conditions_.empty()) return false;  // would fire every frame
    for (const auto& c : t.conditions_) {
        const Parameter* p = param(c.parameter);
        if (!p) {
            warnOnce("动画参数不存在：", c.parameter);
            return false;
        }
        using M = AnimatorTransition::Mode;
        bool ok = false;
        switch (c.mode) {
            case M::If:
                ok = p->value != 0.0f;
                break;
            case M::IfNot:
                ok = p->value == 0.0f;
                break;
            case M::Greater:
                ok = p->value > c.threshold;
                break;
            case M::Less:
                ok = p->value < c.threshold;
                break;
            case M::Equals:
                ok = p->value == c.threshold;
                break;
            case M::NotEquals:
                ok = p->value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::takeTransition() {
    if (current_ < 0 || pending_ >= 0) return false;
    const AnimatorTransition* chosen = nullptr;
    // Any-state transitions are tried before those of the current state; within each group the
    // order of adding decides.
    for (const auto& t : transitions_) {
        if (t.from_ >= 0 || (t.to_ == current_ && !t.toSelf_)) continue;
        if (conditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const auto& t : transitions_)
            if (t.from_ == current_ && conditionsHold(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;
    // The transition taken uses up its triggers before the handlers run, so a trigger set again in
    // an exit or enter handler survives. Triggers it does not name stay set.
    for (const auto& c : chosen->conditions_)
        for (Parameter& p : params_)
            if (p.name == c.parameter && p.type == ParameterType::Trigger) p.value = 0.0f;
    const int next = chosen->to_;
    leave();
    enter(next);
    // A transition that already holds in the new state waits for the next update(), and time past
    // the exit point is dropped, as enter() starts from 0.
    evaluate(0.0, 0.0, true);
    return true;
}

}  // namespace sd
