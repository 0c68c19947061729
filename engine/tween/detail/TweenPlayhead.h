#pragma once
// Engine-internal: moving a tween's play head, the one place that knows about delays, loops,
// callbacks and completion. Both the TweenSystem (for tweens running by themselves) and
// sequences (for their children) move tweens only through here.
#include <functional>

namespace sd::detail {

struct TweenRecord;

class TweenPlayhead {
public:
    /// Moves the play head to `position` seconds (delay included, clamped to the tween's
    /// length), writing the values there. Moving forwards starts the tween when its delay is
    /// over, crosses loop ends (onStep) and completes it at the end (onStep, onComplete);
    /// moving backwards (a parent playing backwards, rewinds) writes earlier values. With
    /// `silent` no callback is called.
    static void advance(TweenRecord& r, double position, bool silent);
    /// Jumps to the end: for finite loops the very end, for endless ones the end of the
    /// current loop; the tween is complete afterwards (onComplete called once).
    static void finish(TweenRecord& r);
    /// Calls a tween callback; an exception is logged and ends only that call.
    static void call(const std::function<void()>& fn, const char* where);
};

}  // namespace sd::detail
