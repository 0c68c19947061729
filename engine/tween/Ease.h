#pragma once
// Easing curves: how a tween's value moves from its start (0) to its end (1) over the tween's
// time (0..1). Every curve maps 0 to exactly 0 and 1 to exactly 1, so a tween's first and last
// steps write exact values; Back and Elastic swing beyond 0..1 in between.
//
//     t.setEase(Ease::OutQuad);
//     t.setEase(Ease::back(Ease::OutBack, 2.5f));        // more overshoot
//     if (auto e = Ease::fromName("InOutExpo")) t.setEase(*e);
//
// Flash curves blink: the value runs up to 1 and drops back to 0 `flashes` times (3 unless
// set), then rises to 1 and ends there. Flash spaces the blinks evenly; InFlash bunches them
// towards the end (they speed up), OutFlash towards the start (they slow down), InOutFlash
// is slow at both ends. A fade to alpha 1 with Flash blinks three times and ends visible; a
// fade to 0 blinks and ends invisible.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sd {

struct Ease {
    // clang-format off
    enum Kind : std::uint8_t {
        Linear,
        InSine, OutSine, InOutSine,
        InQuad, OutQuad, InOutQuad,
        InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart,
        InQuint, OutQuint, InOutQuint,
        InExpo, OutExpo, InOutExpo,
        InCirc, OutCirc, InOutCirc,
        InBack, OutBack, InOutBack,
        InElastic, OutElastic, InOutElastic,
        InBounce, OutBounce, InOutBounce,
        Flash, InFlash, OutFlash, InOutFlash,
        KindCount
    };
    // clang-format on

    Kind kind = Linear;
    /// Back curves: how far they swing past the ends (1.70158 gives a 10 % overshoot).
    float overshoot = 1.70158f;
    /// Elastic curves: length of one wobble as a fraction of the tween's time
    /// (InOutElastic uses 1.5 times this).
    float period = 0.3f;
    /// Flash curves: how many times the value drops back to 0 before it settles at 1.
    int flashes = 3;

    constexpr Ease() = default;
    constexpr Ease(Kind k) : kind(k) {}  // NOLINT: implicit on purpose (setEase(Ease::OutQuad))

    static constexpr Ease back(Kind k, float overshootAmount) {
        Ease e(k);
        e.overshoot = overshootAmount;
        return e;
    }
    static constexpr Ease elastic(Kind k, float periodFraction) {
        Ease e(k);
        e.period = periodFraction;
        return e;
    }
    static constexpr Ease flash(Kind k, int flashCount) {
        Ease e(k);
        e.flashes = flashCount;
        return e;
    }

    /// The eased fraction for a time fraction t; t is clamped to 0..1.
    float evaluate(float t) const;
    float operator()(float t) const { return evaluate(t); }

    /// The curve's name as written in data ("OutQuad").
    std::string_view name() const;
    /// The curve of that name (letter case ignored), or nothing for an unknown name.
    static std::optional<Ease> fromName(std::string_view name);

    constexpr bool operator==(const Ease&) const = default;
};

}  // namespace sd
