#pragma once
// Routines: C++20 coroutines owned by a Behaviour, for timed behaviour that reads top to
// bottom:
//
//     Routine fire() { for (;;) { shoot(); co_await seconds(1.0f); } }
//     ...
//     startRoutine(fire());
//
// A routine runs at once until its first co_await, then is resumed by its scene once per
// frame (after every Behaviour's update) when its wait is over. It ends when it returns, when
// stopped by handle, or when its Entity is deactivated or destroyed. A Routine may await
// another Routine, which then runs as a child to its end. An exception thrown inside a
// routine ends that routine and is written to the engine log.
//
// Take coroutine parameters by value, and re-check anything the routine reads through a
// pointer after every co_await: the world moves on while it waits.
#include "engine/routine/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sd {

namespace detail {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frame, Time, RealTime, Predicate };
    Kind kind = Kind::Frame;
    long frame = 0;       // frame count at suspension
    double until = 0.0;   // scaled or unscaled time to reach
    std::function<bool()> predicate;
};

/// Shared by a root routine and every child it awaits.
struct RoutineContext {
    co::coroutine_handle<> leaf;  // the innermost suspended frame
    RoutineWait wait;
    bool done = false;
    void suspend(co::coroutine_handle<> h, RoutineWait w) {
        leaf = h;
        wait = std::move(w);
    }
};

}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineContext* context = nullptr;
        co::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.context->leaf = p.continuation;
                    return p.continuation;
                }
                p.context->done = true;
                return co::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }

    /// Awaiting a Routine runs it as a child; the parent goes on when it ends.
    auto operator co_await() && noexcept {
        struct Awaiter {
            co::coroutine_handle<promise_type> child;
            bool await_ready() noexcept { return !child || child.done(); }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> parent) noexcept {
                auto& cp = child.promise();
                cp.context = parent.promise().context;
                cp.continuation = parent;
                cp.context->leaf = child;
                return child;
            }
            void await_resume() {
                if (child && child.promise().error) std::rethrow_exception(child.promise().error);
            }
        };
        return Awaiter{h_};
    }

private:
    friend class RoutineRunner;
    explicit Routine(co::coroutine_handle<promise_type> h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    co::coroutine_handle<promise_type> h_;
};

/// Identifies a started routine, for stopRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
template <class Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Routine::promise_type> h) {
        h.promise().context->suspend(h, fill());
    }
    void await_resume() const noexcept {}
};
template <class Fill>
WaitAwaiter(Fill) -> WaitAwaiter<Fill>;  // spelled out for compilers without aggregate CTAD
RoutineWait makeFrameWait();
RoutineWait makeTimeWait(float seconds, bool realTime);
}  // namespace detail

/// Resumes at the next frame.
inline auto nextFrame() {
    return detail::WaitAwaiter{[] { return detail::makeFrameWait(); }};
}
/// Resumes once `t` seconds of scaled simulated time have passed (at the earliest next frame).
inline auto seconds(float t) {
    return detail::WaitAwaiter{[t] { return detail::makeTimeWait(t, false); }};
}
/// Like seconds() but in unscaled time (goes on while the time scale is 0).
inline auto secondsRealtime(float t) {
    return detail::WaitAwaiter{[t] { return detail::makeTimeWait(t, true); }};
}
/// Resumes at the first frame (from the next one on) where the predicate holds.
inline auto until(std::function<bool()> predicate) {
    return detail::WaitAwaiter{[p = std::move(predicate)]() mutable {
        detail::RoutineWait w = detail::makeFrameWait();
        w.kind = detail::RoutineWait::Kind::Predicate;
        w.predicate = std::move(p);
        return w;
    }};
}
/// Resumes at the first frame (from the next one on) where the predicate no longer holds.
inline auto waitWhile(std::function<bool()> predicate) {
    return until([p = std::move(predicate)] { return !p(); });
}

}  // namespace sd
