#pragma once
// Handles to running tweens and sequences. Tweens are made with the functions of Tweens
// (engine/tween/Tweens.h) and run in their scene's TweenSystem.
//
// A Tween is a small value (copy it freely). It refers to its tween through a generation
// check: once the tween has been killed (by kill(), by completing, or because its target
// Entity was destroyed) every copy of the handle turns inactive, and calling anything on an
// inactive handle is safe and does nothing.
//
// Settings (ease, loops, delay, relative, from, speed, time) are read when the tween starts:
// set them right after making the tween, in the same frame. Callbacks may be set at any time.
//
//     Tweens::moveY(ship, 0.0f, 1.4f).setEase(Ease::OutQuad).onComplete([this] { arrived(); });
//
//     Routine r() { co_await tweenDone(Tweens::scale(e, 2.0f, 1.0f)); ... }
#include <cstdint>
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace sd {

class Entity;

/// How a tween with more than one loop plays each further loop.
enum class LoopType : std::uint8_t {
    Restart,      // from the start again
    Yoyo,         // back and forth: every second loop plays backwards
    Incremental,  // each loop goes on from where the previous one ended (start += end - start)
};

class Tween {
public:
    Tween() = default;

    // --- state
    /// False once the tween was killed or has completed and been removed.
    bool isActive() const;
    explicit operator bool() const { return isActive(); }
    /// Active, not paused and not complete.
    bool isPlaying() const;
    /// Reached its end (only observable with setAutoKill(false): others are removed then).
    bool isComplete() const;
    /// Its delay is over and it has read its start values.
    bool isStarted() const;
    /// Seconds played since its start, delay excluded, earlier loops included (0 if inactive).
    float elapsed() const;
    /// Seconds of one loop.
    float duration() const;
    /// Delay plus all loops, in seconds; -1 for endless loops.
    float fullDuration() const;
    /// Loops played to their end so far.
    int completedLoops() const;
    /// The Entity it is bound to (it dies with it), or nullptr when inactive.
    Entity* target() const;

    // --- control
    /// Removes the tween. With complete = true it first jumps to its end (end values written,
    /// onComplete called). onKill is called in both cases.
    void kill(bool complete = false);
    /// Jumps to the end (for endless loops: the end of the current loop) and completes.
    void complete();
    void pause();
    void play();
    void togglePause();
    /// Back to the start values and plays again from the beginning (with its delay unless
    /// includeDelay is false). Callbacks are not called for the way back.
    void restart(bool includeDelay = true);
    /// Back to the start values and paused, without callbacks.
    void rewind();
    /// Moves the play head to `seconds` (delay included), writing the values there and calling
    /// the callbacks passed on the way; plays on from there when andPlay is true.
    void goTo(float seconds, bool andPlay = false);

    // --- settings (return *this to chain)
    Tween& setEase(Ease ease);
    /// loops: 1 = play once, n = n times, -1 = endlessly (0 counts as 1).
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds before the first loop starts.
    Tween& setDelay(float seconds);
    /// The end value is a change from the start value (end = start + value).
    Tween& setRelative(bool relative = true);
    /// Plays from the given value to the current one instead (with setRelative: from
    /// current + value to current). The from value is written as soon as the tween starts.
    Tween& setFrom(bool from = true);
    /// Plays faster (2) or slower (0.5); 1 by default.
    Tween& setSpeed(float speed);
    /// Runs on unscaled time (goes on while Time::timeScale() is 0, for menus).
    Tween& setUnscaledTime(bool unscaled = true);
    /// With false the tween stays after completing (isComplete(), restart()) until killed or
    /// until its target dies. True by default.
    Tween& setAutoKill(bool autoKill);

    // --- callbacks (each replaces the previous one of its kind)
    /// When its delay is over and it first starts.
    Tween& onStart(std::function<void()> fn);
    /// After every step that wrote values.
    Tween& onUpdate(std::function<void()> fn);
    /// When a loop ends (also the last one, before onComplete).
    Tween& onStep(std::function<void()> fn);
    /// When it reaches its end.
    Tween& onComplete(std::function<void()> fn);
    /// When it is killed by code or removed after completing; not when its target Entity is
    /// destroyed or its scene unloads (the objects a callback would touch are going away).
    Tween& onKill(std::function<void()> fn);

    bool operator==(const Tween&) const = default;
    /// Identity (slot and generation) for logs and maps.
    std::uint64_t id() const { return (static_cast<std::uint64_t>(generation_) << 32) | slot_; }

protected:
    friend class Tweens;
    friend class TweenSystem;
    friend class Sequence;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// Awaitable for routines: resumes at the first frame after the tween completed or was
/// killed (right away, at the next frame, for an inactive handle).
inline auto tweenDone(Tween t) {
    return until([t] { return !t.isActive() || t.isComplete(); });
}

}  // namespace sd
