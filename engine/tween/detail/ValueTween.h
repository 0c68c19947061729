#pragma once
// Engine-internal: the body of a tween over one value read and written through a getter and a
// setter (float, int, Vec2, Vec3, Color).
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/tween/detail/TweenRecord.h"

namespace sd::detail {

/// The arithmetic a tweened value needs.
template <class T>
struct ValueOps {
    static T add(T a, T b) { return a + b; }
    static T sub(T a, T b) { return a - b; }
    static T times(T d, int k) { return d * static_cast<float>(k); }
    static T lerp(T a, T b, float e) { return a + (b - a) * e; }
};

template <>
struct ValueOps<int> {
    static int add(int a, int b) { return a + b; }
    static int sub(int a, int b) { return a - b; }
    static int times(int d, int k) { return d * k; }
    static int lerp(int a, int b, float e) {
        return a + static_cast<int>(std::lround(static_cast<double>(b - a) * e));
    }
};

template <>
struct ValueOps<Color> {
    static Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color times(Color d, int k) {
        const float f = static_cast<float>(k);
        return {d.r * f, d.g * f, d.b * f, d.a * f};
    }
    static Color lerp(Color a, Color b, float e) { return Color::lerp(a, b, e); }
};

/// The end angle (degrees) reached from start by the shortest way round.
inline float shortestAngle(float start, float end) {
    return start + math::deltaAngle(start, end);
}
inline Vec3 shortestAngle(Vec3 start, Vec3 end) {
    return {shortestAngle(start.x, end.x), shortestAngle(start.y, end.y),
            shortestAngle(start.z, end.z)};
}

template <class T>
class ValueTween final : public Tweener {
public:
    using Ops = ValueOps<T>;
    /// shortestAngles: the value is in degrees and goes the shortest way round (rotations).
    ValueTween(std::function<T()> get, std::function<void(T)> set, T value, bool shortestAngles)
        : get_(std::move(get)), set_(std::move(set)), value_(value), shortest_(shortestAngles) {}

    void capture(TweenRecord& r) override {
        const T current = get_ ? get_() : T{};
        if (r.from) {
            start_ = r.relative ? Ops::add(current, value_) : value_;
            end_ = current;
        } else {
            start_ = current;
            end_ = r.relative ? Ops::add(current, value_) : value_;
        }
        exactEnd_ = end_;
        // Relative turns are meant as given (a full turn is 360 degrees, not 0).
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vec3>) {
            if (shortest_ && !r.relative) end_ = shortestAngle(start_, end_);
        }
    }

    void apply(TweenRecord& r, float e, int loop) override {
        if (!set_) return;
        if (r.loopType == LoopType::Incremental && loop > 0) {
            const T shift = Ops::times(Ops::sub(end_, start_), loop);
            const T s = Ops::add(start_, shift), en = Ops::add(end_, shift);
            set_(e <= 0.0f ? s : (e >= 1.0f ? en : Ops::lerp(s, en, e)));
            return;
        }
        set_(e <= 0.0f ? start_ : (e >= 1.0f ? exactEnd_ : Ops::lerp(start_, end_, e)));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T value_{};
    T start_{}, end_{}, exactEnd_{};
    bool shortest_ = false;
};

}  // namespace sd::detail
