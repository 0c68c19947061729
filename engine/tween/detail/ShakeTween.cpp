/*
 * Fills a list of offsets when the tween starts and then moves a value along it, relative to the
 * start value. Capture has to run before apply because it sets both that start value and the list.
 * A shake derives its offsets from two random angles, a punch from one fixed vector with
 * alternating sign, and apply interpolates between neighbouring entries.
 */
#include "engine/tween/detail/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace sd::detail {
namespace {

// Peaks between the two zero ends: a vibrato of 10 over 0.5 s gives 5.
int extremes(float vibrato, float duration) {
    const float n = std::round(vibrato * duration);
    return std::clamp(static_cast<int>(n), 2, 1000);
}

}  // namespace

ShakeTween::ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set,
                       const ShakeDef& def)
    : get_(std::move(get)), set_(std::move(set)), shake_(def) {}

ShakeTween::ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set,
                       const PunchDef& def)
    : get_(std::move(get)), set_(std::move(set)), isPunch_(true), punch_(def) {}

void ShakeTween::capture(TweenRecord& r) {
    origin_ = get_ ? get_() : Vec3{};
    // A repeated capture, as in a sequence's incremental loops, reads a new origin but keeps the
    // path already drawn.
    if (path_.empty()) isPunch_ ? buildPunch(r.duration) : buildShake(r.duration);
}

void ShakeTween::buildShake(float duration) {
    const int n = extremes(shake_.vibrato, duration);
    const float spread = std::clamp(shake_.randomness, 0.0f, 180.0f);
    path_.assign(1, Vec3{});
    // Two directions: one in the x/y plane and one for z, each turning roughly back at every
    // extreme so that the value vibrates instead of drifting. A shake that only shows draws
    // from the cosmetic stream, one that is part of the run from the gameplay stream.
    const bool gameplay = shake_.gameplay;
    const auto draw = [gameplay](float lo, float hi) {
        return gameplay ? Random::range(lo, hi) : Random::Cosmetic::range(lo, hi);
    };
    float a = draw(0.0f, 360.0f);
    float b = draw(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            a += 180.0f + draw(-spread, spread);
            b += 180.0f + draw(-spread, spread);
        }
        // With n = 5 the fade runs 1, 0.8, 0.6, 0.4, 0.2, and the closing zero follows.
        const float amp = shake_.fadeOut ? 1.0f - static_cast<float>(i) / n : 1.0f;
        path_.push_back(Vec3{shake_.strength.x * std::cos(a * math::kDegToRad),
                             shake_.strength.y * std::sin(a * math::kDegToRad),
                             shake_.strength.z * std::cos(b * math::kDegToRad)} *
                        amp);
    }
    path_.push_back(Vec3{});
}

void ShakeTween::buildPunch(float duration) {
    const int n = extremes(punch_.vibrato, duration);
    const float back = std::clamp(punch_.elasticity, 0.0f, 1.0f);
    path_.assign(1, Vec3{});
    for (int i = 0; i < n; ++i) {
        const float amp = 1.0f - static_cast<float>(i) / n;
        // Elasticity scales only the swings back: with n = 4 and 0.5 the factors are 1, -0.375,
        // 0.5, -0.125.
        path_.push_back(punch_.punch * (i % 2 == 0 ? amp : -amp * back));
    }
    path_.push_back(Vec3{});
}

void ShakeTween::apply(TweenRecord& /*r*/, float e, int /*loop*/) {
    if (!set_) return;
    if (e <= 0.0f || e >= 1.0f || path_.size() < 2) {
        set_(origin_);
        return;
    }
    const float f = e * static_cast<float>(path_.size() - 1);
    // Keeps i + 1 inside the path if f rounds up to the last index. With 7 points, e = 0.25 gives
    // f = 1.5, halfway between entries 1 and 2.
    const auto i = std::min(static_cast<size_t>(f), path_.size() - 2);
    const float w = f - static_cast<float>(i);
    set_(origin_ + Vec3::lerp(path_[i], path_[i + 1], w));
}

}  // namespace sd::detail
