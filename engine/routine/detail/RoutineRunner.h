#pragma once
// Keeps the started routines of one Behaviour and resumes them when their waits are over.
// Engine-internal: game code uses Behaviour::startRoutine and friends.
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace sd {

class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    /// Runs the routine until its first suspension; returns an empty handle if it already ended.
    RoutineHandle start(Routine routine);
    void stop(RoutineHandle h);
    void stopAll();
    /// Resumes every routine whose wait is over. Returns false when none is left.
    bool tick();
    bool empty() const { return slots_.empty(); }
    int count() const { return static_cast<int>(slots_.size()); }
    bool isRunning(RoutineHandle h) const;

private:
    struct Slot {
        std::uint64_t id = 0;
        Routine root;
        detail::RoutineContext context;
        bool stopped = false;
    };
    bool resume(Slot& s);
    void collect();

    std::vector<std::unique_ptr<Slot>> slots_;
    Slot* running_ = nullptr;
    int depth_ = 0;
};

}  // namespace sd
