/*
 * Turns calls on a small slot-and-generation handle into reads and writes of the pooled record
 * behind it. Every method here looks the record up again through recordOf, so a stale handle finds
 * nothing and gives a neutral answer or has no effect. Settings and callbacks are only stored;
 * TweenSystem::postUpdate and the play head use them later. The calls that jump in time drive
 * TweenPlayhead directly and leave a tween with a parent alone, since its sequence moves it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/detail/TweenPlayhead.h"
#include "engine/tween/detail/TweenRecord.h"

namespace sd {

using detail::TweenPlayhead;
using detail::TweenPool;
using detail::TweenRecord;

namespace {

TweenRecord* recordOf(std::uint32_t slot, std::uint32_t generation) {
    return TweenPool::instance().find(slot, generation);
}

// postUpdate passes over completed tweens, so one that reaches its end through complete() or
// goTo() has to be removed here or it would stay listed. Children are left to their sequence.
void killIfDone(TweenRecord& r) {
    if (!r.dead && r.completed && r.autoKill && !r.parent) r.system->kill(r, true);
}

}  // namespace

bool Tween::isActive() const {
    return recordOf(slot_, generation_) != nullptr;
}

bool Tween::isPlaying() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    return r && r->playing && !r->completed;
}

bool Tween::isComplete() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    return r && r->completed;
}

bool Tween::isStarted() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    return r && r->started;
}

float Tween::elapsed() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    // position counts from the beginning of the delay: with a delay of 2, position 1.5 gives 0 and
    // position 2.5 gives 0.5.
    return r ? static_cast<float>(std::max(0.0, r->position - r->delay)) : 0.0f;
}

float Tween::duration() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    return r ? r->duration : 0.0f;
}

float Tween::fullDuration() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    if (!r) return 0.0f;
    return r->endless() ? -1.0f : static_cast<float>(r->totalDuration());
}

int Tween::completedLoops() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    if (!r) return 0;
    return r->completed && !r->endless() ? r->loopCount() : r->loop;
}

Entity* Tween::target() const {
    const TweenRecord* r = recordOf(slot_, generation_);
    return r ? r->target : nullptr;
}

// --------------------------------------------------------------------------- control

void Tween::kill(bool complete) {
    TweenRecord* r = recordOf(slot_, generation_);
    if (!r) return;
    // finish can run callbacks that kill this same tween, so dead is tested again before the kill
    // below. A child of a sequence is removed without being finished.
    if (complete && !r->parent) TweenPlayhead::finish(*r);
    if (!r->dead) r->system->kill(*r, true);
}

void Tween::complete() {
    TweenRecord* r = recordOf(slot_, generation_);
    if (!r || r->parent) return;
    TweenPlayhead::finish(*r);
    killIfDone(*r);
}

void Tween::pause() {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->playing = false;
}

// Only lifts the pause. A completed tween stays put, because postUpdate also skips on completed;
// restart() clears that flag.
void Tween::play() {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->playing = true;
}

void Tween::togglePause() {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->playing = !r->playing;
}

void Tween::restart(bool includeDelay) {
    TweenRecord* r = recordOf(slot_, generation_);
    if (!r || r->parent) return;
    TweenPlayhead::advance(*r, 0.0, true);
    r->completed = false;
    r->playing = true;
    // With a delay of 0.5 the head jumps to position 0.5, where elapsed() is still 0 and the first
    // loop begins.
    if (!includeDelay && r->delay > 0.0f) TweenPlayhead::advance(*r, r->delay, false);
}

void Tween::rewind() {
    TweenRecord* r = recordOf(slot_, generation_);
    if (!r || r->parent) return;
    TweenPlayhead::advance(*r, 0.0, true);
    r->completed = false;
    r->playing = false;
}

void Tween::goTo(float seconds, bool andPlay) {
    TweenRecord* r = recordOf(slot_, generation_);
    if (!r || r->parent) return;
    TweenPlayhead::advance(*r, std::max(0.0f, seconds), false);
    // Callbacks passed on the way may have killed the tween; its record must then not be set
    // playing again.
    if (r->dead) return;
    // Without andPlay the playing state stays as it was; goTo does not pause.
    if (andPlay) r->playing = true;
    killIfDone(*r);
}

// --------------------------------------------------------------------------- settings

Tween& Tween::setEase(Ease ease) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->ease = ease;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    if (TweenRecord* r = recordOf(slot_, generation_)) {
        // 0 becomes 1, -3 becomes -1 and 4 stays 4, so -1 is the one negative value stored.
        r->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    // position includes the delay, so a change after the start would shift elapsed(); it is
    // ignored then.
    if (TweenRecord* r = recordOf(slot_, generation_); r && !r->started)
        r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->relative = relative;
    return *this;
}

Tween& Tween::setFrom(bool from) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->from = from;
    return *this;
}

Tween& Tween::setSpeed(float speed) {
    // A factor on the frame time in postUpdate. Negative values become 0, which holds the tween in
    // place instead of playing it backwards.
    if (TweenRecord* r = recordOf(slot_, generation_)) r->speed = std::max(0.0f, speed);
    return *this;
}

Tween& Tween::setUnscaledTime(bool unscaled) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->autoKill = autoKill;
    return *this;
}

// --------------------------------------------------------------------------- callbacks

Tween& Tween::onStart(std::function<void()> fn) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onStep(std::function<void()> fn) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->onStep = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::onKill(std::function<void()> fn) {
    if (TweenRecord* r = recordOf(slot_, generation_)) r->onKill = std::move(fn);
    return *this;
}

}  // namespace sd
