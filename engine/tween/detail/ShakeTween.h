#pragma once
// Engine-internal: the body of shakes and punches. The path is a list of offsets from the
// start value, drawn once when the tween starts; the tween runs along it at even time steps
// and ends exactly on the start value.
#include <functional>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/detail/TweenRecord.h"

namespace sd::detail {

class ShakeTween final : public Tweener {
public:
    ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set, const ShakeDef& def);
    ShakeTween(std::function<Vec3()> get, std::function<void(Vec3)> set, const PunchDef& def);

    void capture(TweenRecord& r) override;
    void apply(TweenRecord& r, float e, int loop) override;

    /// The offsets, first and last zero (tests look at them).
    const std::vector<Vec3>& path() const { return path_; }

private:
    void buildShake(float duration);
    void buildPunch(float duration);

    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    bool isPunch_ = false;
    ShakeDef shake_;
    PunchDef punch_;
    Vec3 origin_{};
    std::vector<Vec3> path_;
};

}  // namespace sd::detail
