/*
 * Moves a tween from its stored position to a new one and calls its body and callbacks on the way.
 * A move is clamped and snapped, starts the tween if its delay is over, walks loop by loop to the
 * target loop, renders there and then settles completion. Callbacks and bodies can kill the tween,
 * so r.dead is checked before work continues after them.
 */
#include "engine/tween/detail/TweenPlayhead.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/tween/detail/TweenRecord.h"

namespace sd::detail {
namespace {

// Arrival this close to an end, a loop end or the end of the delay counts as arrival: frame
// times are floats, and 60 steps of 1/60 s must not fall short of 1 s.
constexpr double kSnap = 1e-5;

double snapOnArrival(const TweenRecord& r, double old, double pos) {
    const double total = r.totalDuration();
    if (pos >= total - kSnap) return total;
    // Only a mark still ahead of the old position attracts, so a tiny step away from a mark is not
    // pulled back.
    const auto near = [&](double mark) { return old < mark && std::fabs(pos - mark) < kSnap; };
    if (near(r.delay)) return r.delay;
    if (r.duration > 0.0f && pos > r.delay) {
        const double k = std::round((pos - r.delay) / r.duration);
        const double mark = r.delay + k * r.duration;
        if (near(mark)) return mark;
    }
    return pos;
}

void locate(const TweenRecord& r, double pos, int& loop, double& local) {
    // The very end belongs to the last loop at full length. With delay 1, duration 2 and 3 loops,
    // position 5 is loop 2 at 0 s, and position 7 is loop 2 at 2 s.
    if (pos >= r.totalDuration()) {
        loop = r.loopCount() - 1;
        local = r.duration;
        return;
    }
    const double q = pos - r.delay;
    if (r.duration <= 0.0f) {
        loop = 0;
        local = 0.0;
        return;
    }
    const double k = std::floor(q / r.duration);
    loop = static_cast<int>(k);
    local = std::clamp(q - k * r.duration, 0.0, static_cast<double>(r.duration));
}

}  // namespace

void Tweener::render(TweenRecord& r, int loop, double local, bool /*silent*/) {
    double t = r.duration > 0.0f ? local / r.duration : 1.0;
    // Mirrored before easing, so an odd loop retraces the same curve backwards.
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    apply(r, r.ease.evaluate(static_cast<float>(t)), loop);
}

void TweenPlayhead::call(const std::function<void()>& fn, const char* where) {
    if (fn) guardedCall(where, fn);
}

void TweenPlayhead::advance(TweenRecord& r, double position, bool silent) {
    const double old = r.position;
    double pos = std::clamp(position, 0.0, r.totalDuration());
    pos = snapOnArrival(r, old, pos);
    // An unstarted tween goes on even at an unchanged position; without a delay it starts at 0,
    // where it already stands.
    if (r.started && pos == old) return;
    r.position = pos;

    const bool inDelay = pos < r.delay;
    if (inDelay) {
        // Not started yet, or waiting: nothing to show. Moving back into the delay of a started
        // tween shows its start.
        if (!r.started || pos >= old) return;
    } else if (!r.started) {
        r.started = true;
        r.loop = 0;
        r.body->capture(r);
        if (!silent) {
            call(r.onStart, "tween onStart");
            if (r.dead) return;
        }
    }

    int loop = 0;
    double local = 0.0;
    if (!inDelay) locate(r, pos, loop, local);
    // Each loop passed is shown at its end before the next begins, so one long step from loop 0 to
    // loop 2 calls onStep twice.
    while (r.loop < loop) {
        r.body->render(r, r.loop, r.duration, silent);
        if (r.dead) return;
        if (!silent) {
            call(r.onStep, "tween onStep");
            if (r.dead) return;
        }
        ++r.loop;
        r.body->beginLoop(r, r.loop, false);
    }
    while (r.loop > loop) {
        r.body->render(r, r.loop, 0.0, silent);
        if (r.dead) return;
        --r.loop;
        r.body->beginLoop(r, r.loop, true);
    }
    r.body->render(r, loop, local, silent);
    if (r.dead) return;
    if (!silent) {
        call(r.onUpdate, "tween onUpdate");
        if (r.dead) return;
    }
    const bool atEnd = pos >= r.totalDuration();
    // The last loop's end is never crossed by the loop above, so its onStep comes from here. The
    // flag keeps completion from repeating until the play head moves back from the end.
    if (atEnd && !r.completed) {
        r.completed = true;
        if (!silent) {
            call(r.onStep, "tween onStep");
            if (r.dead) return;
            call(r.onComplete, "tween onComplete");
        }
    } else if (!atEnd) {
        r.completed = false;
    }
}

void TweenPlayhead::finish(TweenRecord& r) {
    if (r.completed) return;
    if (!r.endless()) {
        advance(r, r.totalDuration(), false);
        return;
    }
    // An endless tween has an infinite total, so it is started at the end of its delay and then
    // shown at its current loop's end.
    if (!r.started) advance(r, r.delay, false);
    if (r.dead) return;
    r.body->render(r, r.loop, r.duration, false);
    if (r.dead) return;
    r.completed = true;
    call(r.onStep, "tween onStep");
    if (r.dead) return;
    call(r.onComplete, "tween onComplete");
}

}  // namespace sd::detail
