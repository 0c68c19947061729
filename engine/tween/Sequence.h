#pragma once
// A timeline of tweens, intervals and callbacks that is itself a tween (see Tween.h).
//
//     Sequence s = Tweens::sequence(entity());
//     s.append(Tweens::localMoveY(panel, -228, 0.4f).setEase(Ease::InOutSine))
//         .appendInterval(t)
//         .append(Tweens::localMoveY(panel, -288.3f, 0.4f))
//         .appendCallback([this] { showing = false; });
#include <functional>

#include "engine/tween/Tween.h"

namespace sd {

/// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay, ease as a time
/// warp, speed, callbacks). Times are in seconds from the sequence's start. Add everything
/// before the sequence starts (in the frame it was made): additions to a started sequence are
/// ignored. A tween added to a sequence is driven by it (its own pause/speed/unscaled settings
/// no longer apply; an endless child plays one loop); killing the sequence kills its tweens.
/// Give a tween its loops and delay before adding it: its length on the timeline is taken
/// when it is added.
/// Callbacks fire when the play head reaches or passes their time, in either direction.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// At the end of the timeline so far.
    Sequence& append(Tween t);
    /// At the same time as the last thing appended, inserted or prepended.
    Sequence& join(Tween t);
    /// At `seconds` from the start (the timeline grows if needed).
    Sequence& insert(float seconds, Tween t);
    /// At the start; everything already there moves later by its length.
    Sequence& prepend(Tween t);
    /// A pause of `seconds` at the end / at the start.
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    /// A call at the end of the timeline so far / at a time / with the last thing added.
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float seconds, std::function<void()> fn);
    Sequence& joinCallback(std::function<void()> fn);

private:
    friend class Tweens;
    Sequence(std::uint32_t slot, std::uint32_t generation) : Tween(slot, generation) {}
};

}  // namespace sd
