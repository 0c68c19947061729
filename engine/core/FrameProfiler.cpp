#include "engine/core/FrameProfiler.h"

#include <time.h>

#include <chrono>

namespace sd {
namespace {

std::int64_t nowNs(bool threadTime) {
    if (threadTime) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const char* FrameProfiler::name(Phase p) {
    switch (p) {
        case Phase::Behaviours: return "behaviours";
        case Phase::Physics: return "physics";
        case Phase::UiLayout: return "ui layout";
        case Phase::UiDraw: return "ui draw";
        case Phase::WorldDraw: return "world draw";
        case Phase::Count: break;
    }
    return "?";
}

void FrameProfiler::Scope::enter(Phase phase) {
    const std::int64_t now = nowNs(threadTime_);
    if (current_ >= 0) frame_.ns[static_cast<std::size_t>(current_)] += now - since_;
    previous_ = current_;
    current_ = static_cast<int>(phase);
    since_ = now;
    active_ = true;
}

void FrameProfiler::Scope::leave() {
    const std::int64_t now = nowNs(threadTime_);
    if (current_ >= 0) frame_.ns[static_cast<std::size_t>(current_)] += now - since_;
    current_ = previous_;
    since_ = now;
}

}  // namespace sd
