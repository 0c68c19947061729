#pragma once
// Delayed calls by name, per scene: Behaviour::invoke schedules, the scene fires due calls
// once per frame after update, in the order they fall due (ties: scheduling order).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/InvokeScope.h"

namespace sd {

class Behaviour;
class Scene;

class Invoker {
public:
    void schedule(Behaviour& owner, std::string name, float delay, float interval,
                  std::function<void()> call, InvokeScope scope);
    bool isInvoking(const Behaviour& owner, std::string_view name) const;
    bool isInvoking(const Behaviour& owner) const;
    /// Cancels the owner's calls with that name (all of them when name is empty and all=true).
    void cancel(const Behaviour& owner, std::string_view name);
    void cancelAll(const Behaviour& owner);
    /// Cancels the owner's calls scheduled with InvokeScope::Activation.
    void cancelActivationScoped(const Behaviour& owner);
    /// Fires every call due at the current time.
    void tick();
    int pendingCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::uint64_t id;
        const Behaviour* owner;
        std::string name;
        double due;
        float interval;  // < 0: once
        std::function<void()> call;
        bool activationScoped;
        bool cancelled = false;
        long scheduledFrame;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace sd
