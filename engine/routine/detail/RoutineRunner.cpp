/*
 * Owns started coroutines, each in a heap slot with the context its promise points to. start()
 * runs a routine to its first suspension, and tick() resumes those whose wait is over. Stopping
 * only flags a slot; collect() erases stopped and finished slots once no resume() is on the stack.
 */
#include "engine/routine/detail/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace sd {
namespace {
// Shared by all runners, so a handle from one never matches a slot of another.
std::uint64_t nextRoutineId = 1;
}

namespace detail {

RoutineWait makeFrameWait() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frame;
    w.frame = Time::frameCount();
    return w;
}

RoutineWait makeTimeWait(float seconds, bool realTime) {
    RoutineWait w;
    w.kind = realTime ? RoutineWait::Kind::RealTime : RoutineWait::Kind::Time;
    w.frame = Time::frameCount();
    w.until = (realTime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble()) + seconds;
    return w;
}

}  // namespace detail

namespace {

bool waitOver(const detail::RoutineWait& w) {
    using K = detail::RoutineWait::Kind;
    // A wait stamped in frame 10 can't end before frame 11, even a time wait of zero seconds. This
    // keeps a routine from being resumed twice in one frame by such waits.
    if (Time::frameCount() <= w.frame) return false;
    constexpr double eps = 1e-7;
    switch (w.kind) {
        case K::Frame:
            return true;
        case K::Time:
            return Time::timeAsDouble() + eps >= w.until;
        case K::RealTime:
            return Time::unscaledTimeAsDouble() + eps >= w.until;
        case K::Predicate:
            // A missing predicate counts as fulfilled, so the routine goes on instead of waiting
            // forever.
            return !w.predicate || w.predicate();
    }
    return true;
}

}  // namespace

RoutineRunner::~RoutineRunner() { slots_.clear(); }

RoutineHandle RoutineRunner::start(Routine routine) {
    if (!routine.valid()) return {};
    auto slot = std::make_unique<Slot>();
    slot->id = nextRoutineId++;
    slot->root = std::move(routine);
    // The promise keeps this address, so the slot must not move; holding it by unique_ptr keeps it
    // in place when slots_ grows.
    slot->root.h_.promise().context = &slot->context;
    slot->context.leaf = slot->root.h_;
    Slot* s = slot.get();
    slots_.push_back(std::move(slot));
    RoutineHandle h{s->id};
    const bool alive = resume(*s);
    // This may free the slot if the routine has ended, so the handle and the result are taken
    // beforehand.
    collect();
    return alive ? h : RoutineHandle{};
}

bool RoutineRunner::resume(Slot& s) {
    if (s.stopped || s.context.done) return false;
    // A running routine can start another, which nests resume(); the outer slot is put back
    // afterwards, and depth_ reaches zero only when the outermost one returns.
    Slot* outer = running_;
    running_ = &s;
    ++depth_;
    s.context.leaf.resume();
    --depth_;
    running_ = outer;
    if (s.context.done) {
        auto& p = s.root.h_.promise();
        if (p.error) {
            auto e = p.error;
            p.error = nullptr;
            s.stopped = true;
            // The routine ends; the game goes on (see engine/core/Guard.h).
            guardedCall("routine", [&] { std::rethrow_exception(e); });
        }
        return false;
    }
    // A routine that stopped itself while running also gives false, so start() then returns an
    // empty handle.
    return !s.stopped;
}

void RoutineRunner::stop(RoutineHandle h) {
    for (auto& s : slots_)
        if (s->id == h.id) s->stopped = true;
    // Does nothing when called from inside a routine; the flagged slot then waits for a later
    // collect() at depth zero.
    collect();
}

void RoutineRunner::stopAll() {
    for (auto& s : slots_) s->stopped = true;
    collect();
}

bool RoutineRunner::isRunning(RoutineHandle h) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) {
        return s->id == h.id && !s->stopped && !s->context.done;
    });
}

bool RoutineRunner::tick() {
    // Only routines that exist now are resumed; ones started during the tick wait a frame.
    std::vector<Slot*> now;
    now.reserve(slots_.size());
    for (auto& s : slots_) now.push_back(s.get());
    for (Slot* s : now) {
        // A routine resumed earlier in this pass may have stopped this one.
        if (s->stopped || s->context.done) continue;
        if (!waitOver(s->context.wait)) continue;
        resume(*s);
    }
    collect();
    return !slots_.empty();
}

void RoutineRunner::collect() {
    // A frame may only be destroyed while no routine of this runner is running.
    if (depth_ > 0) return;
    std::erase_if(slots_, [](const auto& s) { return s->stopped || s->context.done; });
}

}  // namespace sd
