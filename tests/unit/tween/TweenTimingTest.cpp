// When tweens start, when they reach their end, and what they write there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/tween/TweenSystem.h"
#include "tests/unit/tween/TweenFixture.h"

using namespace sd;

namespace {

// Steps tweens a known number of frames and compares what they wrote with values worked out by
// hand, in places one frame before the end as well as on it. At 60 frames a second, a tween made
// inside an update writes its start value in that frame, while one made between frames already
// advances on the next. Values on the way are compared with a tolerance, end values mostly
// exactly, because the last step writes the given end itself.
class TweenTimingTest : public test::TweenFixture {};

TEST_F(TweenTimingTest, OneSecondMoveMadeDuringAFrameEndsExactlyOneSecondLater) {
    Tween t;
    double made = 0;
    // The creation time is taken inside the update, so the checks below count from the frame that
    // made the tween, not from the one before.
    inNextUpdate([&] {
        made = Time::timeAsDouble();
        t = Tweens::moveX(*e, 10.0f, 1.0f).setEase(Ease::Linear);
    });
    EXPECT_EQ(x(*e), 0.0f);  // started at time 0 in the frame it was made
    EXPECT_TRUE(t.isPlaying());
    frames(59);
    EXPECT_TRUE(t.isActive()) << "a frame early";
    EXPECT_NEAR(Time::timeAsDouble() - made, 59.0 / 60.0, 1e-6);
    EXPECT_NEAR(x(*e), 10.0f * 59.0f / 60.0f, 1e-4f);
    frames(1);
    EXPECT_NEAR(Time::timeAsDouble() - made, 1.0, 1e-6);
    EXPECT_EQ(x(*e), 10.0f) << "not at the end one second later";
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTimingTest, MadeBetweenFramesAdvancesFromTheNextFrameOn) {
    Tween t = Tweens::moveX(*e, 10.0f, 1.0f).setEase(Ease::Linear);
    frames(1);
    EXPECT_NEAR(x(*e), 10.0f / 60.0f, 1e-5f);
    frames(59);
    EXPECT_EQ(x(*e), 10.0f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTimingTest, OtherFrameRatesLoseNoFrameToRounding) {
    // 0.02 s is not exact in binary: 50 steps add up to a little less than 1 s.
    for (float frame : {0.02f, 1.0f / 30.0f, 1.0f / 144.0f}) {
        Time::setFrameDuration(frame);
        // Rounded, not cut off, so a quotient a hair under a whole number still gives 50, 30 or
        // 144 frames.
        const int n = static_cast<int>(std::lround(1.0f / frame));
        Tween t = Tweens::moveY(*e, 3.0f, 1.0f);
        frames(n - 1);
        EXPECT_TRUE(t.isActive()) << frame;
        frames(1);
        EXPECT_FALSE(t.isActive()) << frame;
        EXPECT_EQ(e->position().y, 3.0f) << frame;
        // Back to y = 0, or the next rate's tween would start on its target.
        e->setPosition({});
    }
}

TEST_F(TweenTimingTest, EndValuesAreExactWhateverTheCurve) {
    const Vec3 end{0.1f, -7.3f, 1.0f / 3.0f};
    for (Ease::Kind k : {Ease::Linear, Ease::OutQuad, Ease::InOutBack, Ease::OutElastic,
                         Ease::OutBounce, Ease::OutFlash}) {
        // The start is far from the end and has no round x or y, so an end value reached by
        // interpolation could miss by a rounding error. One second outlasts the 0.7 s tween.
        e->setLocalPosition({123.456f, 0.789f, -3});
        Tweens::localMove(*e, end, 0.7f).setEase(k);
        seconds(1.0f);
        EXPECT_EQ(e->localPosition(), end) << Ease(k).name();
    }
    Color c = Color::black();
    Tweens::to(
        *e, [&] { return c; }, [&](Color v) { c = v; }, Color(0.2f, 0.4f, 0.6f, 0.3f), 0.35f);
    seconds(0.5f);
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 0.3f));
}

TEST_F(TweenTimingTest, DelayPostponesTheStartAndTheReadOfStartValues) {
    std::vector<std::string> log;
    Tween t = Tweens::moveX(*e, 4.0f, 0.5f).setDelay(0.5f).setEase(Ease::Linear).onStart([&] {
        log.push_back("start@" + std::to_string(Time::frameCount()));
    });
    frames(10);
    e->setPosition({2, 0, 0});  // moved before the tween starts: it starts from here
    frames(20);
    ASSERT_EQ(log.size(), 1u);
    // One frame from SetUp, then 30 frames for the delay of 0.5 s.
    EXPECT_EQ(log[0], "start@" + std::to_string(1 + 30));
    EXPECT_EQ(x(*e), 2.0f);
    frames(15);
    // Halfway from 2 to 4; elapsed() leaves out the delay and reads 0.25 s.
    EXPECT_NEAR(x(*e), 3.0f, 1e-4f);
    EXPECT_NEAR(t.elapsed(), 0.25f, 1e-4f);
    frames(15);
    EXPECT_EQ(x(*e), 4.0f);
}

TEST_F(TweenTimingTest, RelativeAndFromTweens) {
    e->setPosition({1, 1, 0});
    Tweens::move(*e, {2, 0, 0}, 0.5f).setRelative();
    seconds(0.5f);
    EXPECT_EQ(e->position(), Vec3(3, 1, 0));

    // From: jumps to the given value at once and comes back to where it was.
    Tween from;
    inNextUpdate([&] { from = Tweens::moveY(*e, 9.0f, 0.5f).setFrom(); });
    EXPECT_EQ(e->position().y, 9.0f);
    seconds(0.5f);
    EXPECT_EQ(e->position().y, 1.0f);

    // Relative from: from current + delta back to current.
    inNextUpdate([&] { Tweens::moveX(*e, -1.0f, 0.5f).setFrom().setRelative(); });
    // The first tween left x at 3, so the jump goes to 3 - 1 = 2.
    EXPECT_EQ(x(*e), 2.0f);
    seconds(0.5f);
    EXPECT_EQ(x(*e), 3.0f);
}

TEST_F(TweenTimingTest, SpeedAndUnscaledTime) {
    float scaled = 0, unscaled = 0, fast = 0;
    Tweens::to(*e, scaled, 1.0f, 1.0f).setEase(Ease::Linear);
    Tweens::to(*e, unscaled, 1.0f, 1.0f).setEase(Ease::Linear).setUnscaledTime();
    Tweens::to(*e, fast, 1.0f, 1.0f).setEase(Ease::Linear).setSpeed(2.0f);
    frames(15);
    // 15 frames are 0.25 s, which speed 2 turns into half the way.
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);
    EXPECT_NEAR(fast, 0.5f, 1e-5f);
    Time::setTimeScale(0.0f);
    frames(15);
    EXPECT_NEAR(scaled, 0.25f, 1e-5f);   // the world stands still
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);  // the menu goes on
    Time::setTimeScale(1.0f);
}

TEST_F(TweenTimingTest, IntCountersAndTypingOverADuration) {
    int coins = 0;
    std::vector<int> shown;
    Tweens::to(
        *e, [&] { return coins; },
        [&](int v) {
            coins = v;
            shown.push_back(v);
        },
        100, 1.0f)
        .setEase(Ease::Linear);
    frames(30);
    EXPECT_EQ(coins, 50);
    frames(30);
    EXPECT_EQ(coins, 100);

    std::vector<std::string> typed;
    // Three characters are visible, two inside the colour tag and the exclamation mark, so 0.3 s
    // gives 0.1 s each. The tag takes no typing time, and a partial string still closes it.
    Tweens::typeText(
        *e, [&](const std::string& s) { typed.push_back(s); }, "<color=#ff0000>危险</color>!",
        0.3f);
    seconds(0.5f);
    // Written only when it changes: empty at the start, one character each 0.1 s.
    EXPECT_EQ(typed, (std::vector<std::string>{"", "<color=#ff0000>危</color>",
                                               "<color=#ff0000>危险</color>",
                                               "<color=#ff0000>危险</color>!"}));
}

TEST_F(TweenTimingTest, RotationsGoTheShortestWayAndEndOnTheGivenAngle) {
    e->setEulerAngles({0, 0, 350});
    std::vector<float> zs;
    Tweens::rotateZ(*e, 0.0f, 0.2f).setEase(Ease::Linear).onUpdate([&] {
        zs.push_back(e->eulerAngles().z);
    });
    seconds(0.3f);
    // Without steps on the way, the loop below would check nothing once the last one is dropped.
    ASSERT_GT(zs.size(), 2u);
    zs.pop_back();                             // the last step writes the exact target, 0
    for (float z : zs) EXPECT_GE(z, 349.99f);  // +10 degrees, never back through 180
    EXPECT_EQ(e->eulerAngles().z, 0.0f);

    e->setLocalEulerAngles({});
    // AsGiven keeps both full turns; the shortest way from 0 to 720 would be no turn at all.
    Tweens::localRotate(*e, {0, 0, 720}, 0.2f, RotateMode::AsGiven);
    seconds(0.1f);
    EXPECT_GT(e->localEulerAngles().z, 360.0f);
    seconds(0.2f);
    EXPECT_EQ(e->localEulerAngles().z, 720.0f);
}

TEST_F(TweenTimingTest, UpdatesRunInCreationOrderSoTheLaterTweenWins) {
    // Both write x in the same frames, so the value that stays is the one written second.
    Tweens::moveX(*e, 5.0f, 0.5f);
    Tweens::moveX(*e, -5.0f, 0.5f);
    seconds(0.6f);
    EXPECT_EQ(x(*e), -5.0f);
}

TEST_F(TweenTimingTest, ZeroAndTinyDurationsFinishAtOnce) {
    Tween zero;
    // A duration of 0 ends in the very frame that makes the tween; 0.001 s, made between frames,
    // needs the next one.
    inNextUpdate([&] { zero = Tweens::scale(*e, 0.0f, 0.0f); });
    EXPECT_EQ(e->localScale(), Vec3(0, 0, 0));
    EXPECT_FALSE(zero.isActive());
    Tweens::rotateZ(*e, 30.0f, 0.001f);
    frames(1);
    EXPECT_EQ(e->localEulerAngles().z, 30.0f);
}

}  // namespace
