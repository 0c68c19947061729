/*
 * Keeps a scene's delayed calls in one flat list and fires them from tick(). Scheduling appends an
 * entry; cancelling only sets its flag, and tick() erases flagged entries after its firing loop.
 * Calls may therefore schedule or cancel others while they run.
 */
#include "engine/routine/detail/Invoker.h"

#include <algorithm>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace sd {

void Invoker::schedule(Behaviour& owner, std::string name, float delay, float interval,
                       std::function<void()> call, InvokeScope scope) {
    // A negative delay counts as zero. Ids only grow, so they record the scheduling order that
    // breaks ties in tick().
    Entry e{nextId_++,
            &owner,
            std::move(name),
            Time::timeAsDouble() + std::max(0.0f, delay),
            interval,
            std::move(call),
            scope == InvokeScope::Activation,
            false,
            Time::frameCount()};
    entries_.push_back(std::move(e));
}

bool Invoker::isInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == &owner && e.name == name;
    });
}

bool Invoker::isInvoking(const Behaviour& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == &owner; });
}

void Invoker::cancel(const Behaviour& owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.owner == &owner && e.name == name) e.cancelled = true;
}

void Invoker::cancelAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.cancelled = true;
}

void Invoker::cancelActivationScoped(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner && e.activationScoped) e.cancelled = true;
}

void Invoker::tick() {
    const double now = Time::timeAsDouble();
    constexpr double eps = 1e-7;
    // Calls due now, in due order; calls scheduled while firing wait for the next tick.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& e : entries_)
        if (!e.cancelled && e.due <= now + eps) due.emplace_back(e.due, e.id);
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const std::uint64_t id = entry.second;
        // Entries are found again by id because an earlier call may have grown the vector and
        // moved them, or cancelled this one.
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](auto& e) { return e.id == id; });
        if (it == entries_.end() || it->cancelled) continue;
        std::function<void()> call = it->call;  // the entry may move while the call runs
        if (it->interval >= 0.0f) {
            // Steps from the old due time, not from now, so repeats don't drift. With due 1.0,
            // interval 0.5 and now 2.2 it fires once, becomes due at 1.5 and fires again next
            // tick. The minimum step keeps a zero interval moving forward.
            it->due += std::max(it->interval, 1e-4f);
        } else {
            // Flagged before the call runs, so isInvoking() no longer counts it and the call may
            // schedule its own name again.
            it->cancelled = true;
        }
        if (!call) continue;
        FrameProfiler::Detail detail("invoke", it->name);
        guardedCall(it->name.c_str(), call);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace sd
