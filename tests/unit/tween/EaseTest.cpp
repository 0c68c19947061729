// Easing curves: exact end points, known values inside, names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace sd;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int k = 0; k < Ease::KindCount; ++k) {
        const Ease e(static_cast<Ease::Kind>(k));
        SCOPED_TRACE(std::string(e.name()));
        EXPECT_EQ(e(0.0f), 0.0f);
        EXPECT_EQ(e(1.0f), 1.0f);
        // Outside 0..1 the time is clamped.
        EXPECT_EQ(e(-0.5f), 0.0f);
        EXPECT_EQ(e(1.5f), 1.0f);
        // Close to the ends the curves are close to the ends (no jump on the last step),
        // except the flash curves which by design move fast there.
        if (e.kind < Ease::Flash) {
            EXPECT_NEAR(e(1e-4f), 0.0f, 0.02f);
            EXPECT_NEAR(e(1.0f - 1e-4f), 1.0f, 0.02f);
        }
    }
}

struct Known {
    Ease::Kind kind;
    float t;
    float value;
};

TEST(EaseTest, KnownValuesInside) {
    const Known cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},    {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},   {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.13397460f}, {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(std::string(Ease(c.kind).name()));
        EXPECT_NEAR(Ease(c.kind)(c.t), c.value, 1e-5f);
    }
}

TEST(EaseTest, BackAndElasticSwingPastTheEnds) {
    float backMax = 0, elasticMax = 0, inBackMin = 0;
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.0f;
        backMax = std::max(backMax, Ease(Ease::OutBack)(t));
        inBackMin = std::min(inBackMin, Ease(Ease::InBack)(t));
        elasticMax = std::max(elasticMax, Ease(Ease::OutElastic)(t));
    }
    EXPECT_NEAR(backMax, 1.1f, 0.005f);  // 1.70158 is the 10 % overshoot
    EXPECT_NEAR(inBackMin, -0.1f, 0.005f);
    EXPECT_GT(elasticMax, 1.2f);
    // More overshoot swings further.
    EXPECT_GT(Ease::back(Ease::OutBack, 3.0f)(0.6f), Ease(Ease::OutBack)(0.6f));
}

TEST(EaseTest, FlashDropsBackToZeroAsManyTimesAsAskedThenEndsAtOne) {
    for (Ease::Kind k : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        for (int flashes : {1, 3, 5}) {
            const Ease e = Ease::flash(k, flashes);
            SCOPED_TRACE(std::string(e.name()) + " x" + std::to_string(flashes));
            int dips = 0;
            float prev = 0.0f;
            bool falling = false;
            for (int i = 1; i <= 2000; ++i) {
                const float v = e(i / 2000.0f);
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
                if (v < prev) falling = true;
                if (falling && v > prev) {
                    ++dips;  // turned from falling to rising: it touched bottom
                    falling = false;
                    EXPECT_LT(prev, 0.05f);
                }
                prev = v;
            }
            EXPECT_EQ(dips, flashes);
            EXPECT_EQ(e(1.0f), 1.0f);
        }
    }
    // With 3 flashes the first dip is at 2/7 of the warped time: Flash spaces the blinks
    // evenly, OutFlash (w = 1 - (1 - t)^2) bunches them early, InFlash (w = t^2) late.
    EXPECT_NEAR(Ease(Ease::Flash)(2.0f / 7.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Ease(Ease::OutFlash)(1.0f - std::sqrt(5.0f / 7.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(Ease(Ease::InFlash)(std::sqrt(2.0f / 7.0f)), 0.0f, 1e-5f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int k = 0; k < Ease::KindCount; ++k) {
        const Ease e(static_cast<Ease::Kind>(k));
        auto back = Ease::fromName(e.name());
        ASSERT_TRUE(back.has_value()) << e.name();
        EXPECT_EQ(back->kind, e.kind);
    }
    EXPECT_EQ(Ease::fromName("outquad")->kind, Ease::OutQuad);
    EXPECT_EQ(Ease::fromName("OutFlash")->kind, Ease::OutFlash);
    EXPECT_FALSE(Ease::fromName("OutQuadd").has_value());
    EXPECT_FALSE(Ease::fromName("").has_value());
}

}  // namespace
