/*
 * Maps a time fraction to an eased fraction for each curve kind, and translates between kinds and
 * their names. evaluate() settles the end points first and then picks a formula. The power InOut
 * curves share inOutPow(), the bounce curves share outBounce(), and the flash curves feed
 * differently warped time into flashWave(). The overshoot, period and flashes settings matter only
 * to the Back, Elastic and Flash families.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>

namespace sd {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// clang-format off
constexpr std::array<std::string_view, Ease::KindCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
// clang-format on

float outBounce(float t) {
    // Since n equals d squared, each parabola meets the next at height 1: the arcs bottom out at
    // 0, 0.75, 0.9375 and 0.984375. Changing one constant alone opens a jump at a join.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Shifts time so the arc's lowest point is at 0. For t = 0.5 this gives -0.0455, and the
        // result is 0.015625 + 0.75 = 0.765625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The halves meet at 0.5. For p = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The second
// base stays positive for t below 1, so std::pow gets no negative base.
float inOutPow(float t, float p) {
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p)
                    : 1.0f - std::pow(-2.0f * t + 2.0f, p) / 2.0f;
}

// |sin| with n + 1/2 half-waves over the warped time w: starts at 0, touches 0 again n times,
// ends at 1.
float flashWave(float w, int flashes) {
    const float n = static_cast<float>(flashes < 0 ? 0 : flashes);
    // With 3 flashes the angle runs to 3.5 pi: zeros at w = 2/7, 4/7 and 6/7, then a stop at the
    // peak.
    return std::fabs(std::sin(kPi * (n + 0.5f) * w));
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because std::tolower is undefined for negative char values other than
    // EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// A NaN time fails the t > 0 test and yields 0, so it reaches no formula.
float Ease::evaluate(float t) const {
    // The end points are exact for every curve; the formulas below only see the inside.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = overshoot;
    switch (kind) {
        case Linear:
            return t;
        case InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case OutSine:
            return std::sin(t * kPi / 2.0f);
        case InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case InQuad:
            return t * t;
        case OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case InOutQuad:
            return inOutPow(t, 2.0f);
        case InCubic:
            return t * t * t;
        case OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case InOutCubic:
            return inOutPow(t, 3.0f);
        case InQuart:
            return std::pow(t, 4.0f);
        case OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case InOutQuart:
            return inOutPow(t, 4.0f);
        case InQuint:
            return std::pow(t, 5.0f);
        case OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case InOutQuint:
            return inOutPow(t, 5.0f);
        case InExpo:
            // Near t = 0 this is about 0.001 rather than 0, which is why the end points are
            // handled separately.
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case InBack:
            // Negative until t = s / (s + 1), about 0.63 by default; t = 0.5 gives about -0.088.
            return (s + 1.0f) * t * t * t - s * t * t;
        case OutBack: {
            // u runs from -1 to 0, making this the mirror image of InBack: 1 - InBack(1 - t).
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case InOutBack: {
            // Each half is drawn at half height, so the swing is enlarged first. The default
            // becomes about 2.595, which dips 0.20 at full height and 0.10 after halving, matching
            // InBack.
            const float c = s * 1.525f;
            const float u = 2.0f * t;
            return t < 0.5f
                       ? (u * u * ((c + 1.0f) * u - c)) / 2.0f
                       : ((u - 2.0f) * (u - 2.0f) * ((c + 1.0f) * (u - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case InElastic: {
            // The fallback also prevents a division by zero below. The p / 4 shift puts the sine
            // at -1 when t is 1, so the curve arrives at 1.
            const float p = period > 0 ? period : 0.3f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((t - 1.0f - p / 4.0f) * 2.0f * kPi / p);
        }
        case OutElastic: {
            const float p = period > 0 ? period : 0.3f;
            // With p = 0.3, t = 0.15 puts the sine at its peak and gives about 1.354, well past
            // the end value.
            return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4.0f) * 2.0f * kPi / p) + 1.0f;
        }
        case InOutElastic: {
            const float p = (period > 0 ? period : 0.3f) * 1.5f;
            // At t = 0.5 this is -1, so both branches give 0.5 and join without a step.
            const float w = std::sin((2.0f * t - 1.0f - p / 4.0f) * 2.0f * kPi / p);
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * w) / 2.0f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * w / 2.0f + 1.0f;
        }
        case InBounce:
            return 1.0f - outBounce(1.0f - t);
        case OutBounce:
            return outBounce(t);
        case InOutBounce:
            // Each half replays the full bounce at double speed and half height: t = 0.25 gives (1
            // - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
        case Flash:
            return flashWave(t, flashes);
        case InFlash:
            // Squaring the time moves the zeros for 3 flashes to about t = 0.53, 0.76 and 0.93, so
            // the gaps shrink.
            return flashWave(t * t, flashes);
        case OutFlash:
            return flashWave(1.0f - (1.0f - t) * (1.0f - t), flashes);
        case InOutFlash:
            return flashWave(inOutPow(t, 2.0f), flashes);
        case KindCount:
            break;
    }
    return t;
}

std::string_view Ease::name() const {
    // The kind indexes the table directly, so the table must keep the enum's order. A name left
    // out would still compile and leave an empty last entry.
    return kind < KindCount ? kNames[kind] : "Linear";
}

std::optional<Ease> Ease::fromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (equalNoCase(kNames[i], name)) return Ease(static_cast<Kind>(i));
    return std::nullopt;
}

}  // namespace sd
