#pragma once
// Base of every game class that lives on an Entity. The scene calls, per Behaviour:
//   awake        once, when its Entity is first alive and active (even if disabled)
//   onEnable     each time it turns on (Entity active in hierarchy and enabled)
//   start        once, before its first fixedUpdate/update, only while on
//   fixedUpdate  at each physics step (0.02 s)
//   onTrigger*/onCollision*  after each physics step, for the contacts of that step
//   update       once per frame
//   lateUpdate   once per frame, after every update, routine and tween
//   onDisable    each time it turns off
//   onDestroy    once, when destroyed or when its scene unloads
// Behaviours with a lower executionOrder() run their hooks first (ties: creation order).
//
// Timed behaviour: routines (startRoutine) end when the Entity is deactivated; delayed calls
// by name (invoke) survive deactivation and end only with the Behaviour, unless scheduled
// with InvokeScope::Activation, which ties the call to the current activation (a pooled
// object's "flight"): deactivating the Entity cancels it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/InvokeScope.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"

namespace sd {

class Collider;
struct Collision;
class RoutineRunner;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    virtual int executionOrder() const { return 0; }

    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}

    bool started() const { return started_; }

    // --- routines
    /// Runs the routine now until its first wait; it then resumes after update each frame.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineHandle handle) const;
    int runningRoutineCount() const;

    // --- delayed calls by name (seconds of scaled time)
    void invoke(std::string name, float delay, std::function<void()> call,
                InvokeScope scope = InvokeScope::Behaviour);
    void invokeRepeating(std::string name, float delay, float interval, std::function<void()> call,
                         InvokeScope scope = InvokeScope::Behaviour);
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;
    void cancelInvoke(std::string_view name);
    void cancelInvoke();

protected:
    void onTurnedOn() override;
    void onHierarchyDeactivated() override;
    void onDestroyedInternal() override;

private:
    friend class Scene;
    friend class Invoker;
    RoutineRunner& runner();

    bool started_ = false;
    bool startQueued_ = false;
    bool routineOwner_ = false;
    std::unique_ptr<RoutineRunner> routines_;
};

}  // namespace sd
