/*
 * Connects a game object's timed work to the engine. Routines go to a RoutineRunner of its own,
 * created on first use, while delayed calls go to the scene's shared Invoker with this object as
 * the owner. The lifecycle hooks at the end cut both off on deactivation or destruction.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/routine/detail/Invoker.h"
#include "engine/routine/detail/RoutineRunner.h"
#include "engine/scene/Scene.h"

namespace sd {

// Defined here because the header only declares RoutineRunner, and unique_ptr needs the complete
// type to delete it.
Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

RoutineRunner& Behaviour::runner() {
    if (!routines_) routines_ = std::make_unique<RoutineRunner>();
    // Keeps this object from being listed twice among the scene's routine owners.
    if (!routineOwner_) {
        routineOwner_ = true;
        scene().routineOwners_.push_back(this);
    }
    return *routines_;
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    // The component's own enabled flag is not checked: a disabled Behaviour on an active Entity
    // can still start routines.
    if (!entity().activeInHierarchy() || !entity().born()) {
        Log::write("无法启动协程：物体 ", entity().name(), " 未激活");
        return {};
    }
    return runner().start(std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    if (routines_) routines_->stop(handle);
}

void Behaviour::stopAllRoutines() {
    if (routines_) routines_->stopAll();
}

bool Behaviour::isRoutineRunning(RoutineHandle handle) const {
    return routines_ && routines_->isRunning(handle);
}

// Can include routines already stopped or finished but not yet collected, for instance when asked
// from inside a routine.
int Behaviour::runningRoutineCount() const { return routines_ ? routines_->count() : 0; }

void Behaviour::invoke(std::string name, float delay, std::function<void()> call,
                       InvokeScope scope) {
    scene().invoker().schedule(*this, std::move(name), delay, -1.0f, std::move(call), scope);
}

void Behaviour::invokeRepeating(std::string name, float delay, float interval,
                                std::function<void()> call, InvokeScope scope) {
    // A negative interval makes this a single call, just like invoke().
    scene().invoker().schedule(*this, std::move(name), delay, interval, std::move(call), scope);
}

bool Behaviour::isInvoking(std::string_view name) const {
    return scene().invoker().isInvoking(*this, name);
}
bool Behaviour::isInvoking() const { return scene().invoker().isInvoking(*this); }
void Behaviour::cancelInvoke(std::string_view name) { scene().invoker().cancel(*this, name); }
void Behaviour::cancelInvoke() { scene().invoker().cancelAll(*this); }

void Behaviour::onTurnedOn() {
    if (!started_ && !startQueued_) scene().queueStart(*this);
}

// refreshState() doesn't call this, so disabling only the component leaves its routines and calls
// going.
void Behaviour::onHierarchyDeactivated() {
    stopAllRoutines();
    scene().invoker().cancelActivationScoped(*this);
}

void Behaviour::onDestroyedInternal() {
    stopAllRoutines();
    scene().invoker().cancelAll(*this);
    scene().unregisterBehaviour(*this);
}

}  // namespace sd
