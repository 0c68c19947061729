// Shakes and punches: bounded, back at the start exactly, replayable from the seed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "tests/unit/tween/TweenFixture.h"

using namespace sd;

namespace {

class ShakeTest : public test::TweenFixture {
protected:
    // The local positions written over a shake, frame by frame.
    std::vector<Vec3> record(const std::function<Tween()>& make, float seconds) {
        std::vector<Vec3> out;
        make().onUpdate([&] { out.push_back(e->localPosition()); });
        const int n = static_cast<int>(std::lround(seconds * 60.0f)) + 2;
        for (int i = 0; i < n; ++i) frames(1);
        return out;
    }
};

TEST_F(ShakeTest, ShakeStaysWithinItsStrengthAndEndsExactlyAtTheStart) {
    const Vec3 start{3, -2, 0};
    e->setLocalPosition(start);
    const ShakeDef def{.duration = 0.5f,
                       .strength = {0.5f, 0.2f, 0},
                       .vibrato = 20,
                       .randomness = 90,
                       .fadeOut = false};
    auto path = record([&] { return Tweens::shakePosition(*e, def); }, def.duration);
    ASSERT_FALSE(path.empty());
    float maxX = 0, maxY = 0;
    for (const Vec3& p : path) {
        maxX = std::max(maxX, std::fabs(p.x - start.x));
        maxY = std::max(maxY, std::fabs(p.y - start.y));
        EXPECT_LE(std::fabs(p.x - start.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.y - start.y), 0.2f + 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
    }
    EXPECT_GT(maxX + maxY, 0.2f);  // it did shake
    EXPECT_EQ(e->localPosition(), start);
}

TEST_F(ShakeTest, TheSameSeedShakesTheSameWay) {
    const ShakeDef def{
        .duration = 0.3f, .strength = {2, 2, 1}, .vibrato = 12, .randomness = 90, .fadeOut = false};
    auto run = [&] {
        Random::seed(77);
        std::vector<Vec3> out;
        Tweens::shakeRotation(*e, def).onUpdate([&] { out.push_back(e->localEulerAngles()); });
        seconds(0.4f);
        return out;
    };
    const auto a = run();
    const auto b = run();
    EXPECT_EQ(a, b);
    Random::seed(78);
    std::vector<Vec3> c;
    Tweens::shakeRotation(*e, def).onUpdate([&] { c.push_back(e->localEulerAngles()); });
    seconds(0.4f);
    EXPECT_NE(a, c);
}

// A shake that only shows draws from the cosmetic stream, one that is part of the run from the
// gameplay stream: draws from the other stream before it never change it.
TEST_F(ShakeTest, AShakeDrawsFromItsOwnStreamOnly) {
    for (bool gameplay : {false, true}) {
        SCOPED_TRACE(gameplay ? "gameplay" : "cosmetic");
        const ShakeDef def{.duration = 0.3f,
                           .strength = {2, 2, 1},
                           .vibrato = 12,
                           .randomness = 90,
                           .fadeOut = false,
                           .gameplay = gameplay};
        // The path after `gameplayDraws` and `cosmeticDraws` draws from a fresh seed.
        auto run = [&](int gameplayDraws, int cosmeticDraws) {
            Random::seed(77);
            for (int i = 0; i < gameplayDraws; ++i) (void)Random::value();
            for (int i = 0; i < cosmeticDraws; ++i) (void)Random::Cosmetic::range(0.0f, 1.0f);
            std::vector<Vec3> out;
            Tweens::shakeRotation(*e, def).onUpdate([&] { out.push_back(e->localEulerAngles()); });
            seconds(0.4f);
            return out;
        };
        const auto plain = run(0, 0);
        EXPECT_EQ(run(gameplay ? 0 : 5, gameplay ? 5 : 0), plain);  // the other stream moved
        EXPECT_NE(run(gameplay ? 5 : 0, gameplay ? 0 : 5), plain);  // its own stream moved
        // A gameplay shake moves the gameplay sequence on; a cosmetic one leaves it.
        Random::seed(77);
        const std::uint64_t next = Random::bits();
        Random::seed(77);
        Tweens::shakeRotation(*e, def);
        seconds(0.4f);
        EXPECT_EQ(Random::bits() == next, !gameplay);
    }
}

TEST_F(ShakeTest, FadeOutShrinksTheShakeTowardsTheEnd) {
    const ShakeDef def{
        .duration = 1.0f, .strength = {1, 1, 0}, .vibrato = 10, .randomness = 30, .fadeOut = true};
    auto path = record([&] { return Tweens::shakePosition(*e, def); }, def.duration);
    auto peak = [&](size_t from, size_t to) {
        float m = 0;
        for (size_t i = from; i < to && i < path.size(); ++i) m = std::max(m, path[i].length());
        return m;
    };
    EXPECT_GT(peak(0, 20), 2.0f * peak(45, 60));
    EXPECT_EQ(e->localPosition(), Vec3{});
}

TEST_F(ShakeTest, NoRandomnessShakesStraightBackAndForth) {
    const ShakeDef def{
        .duration = 0.4f, .strength = {1, 1, 0}, .vibrato = 10, .randomness = 0, .fadeOut = false};
    auto path = record([&] { return Tweens::shakePosition(*e, def); }, def.duration);
    // Every offset lies on one line through the start.
    Vec3 dir{};
    for (const Vec3& p : path)
        if (p.length() > 0.1f) {
            dir = p.normalized();
            break;
        }
    for (const Vec3& p : path) EXPECT_NEAR(Vec2::cross(dir.xy(), p.xy()), 0.0f, 1e-4f);
}

TEST_F(ShakeTest, PunchKicksAlongItsDirectionThenSwingsBackAndSettles) {
    e->setLocalScale({1, 1, 1});
    const PunchDef def{
        .duration = 0.5f, .punch = {0.5f, 0.5f, 0}, .vibrato = 10, .elasticity = 1.0f};
    std::vector<float> xs;
    Tweens::punchScale(*e, def).onUpdate([&] { xs.push_back(e->localScale().x); });
    seconds(0.6f);
    ASSERT_GT(xs.size(), 10u);
    const auto mx = *std::max_element(xs.begin(), xs.end());
    const auto mn = *std::min_element(xs.begin(), xs.end());
    EXPECT_GT(mx, 1.3f);  // kicked out first
    EXPECT_LT(mn, 0.9f);  // swung back past the start
    EXPECT_GT(xs[3], 1.0f);
    EXPECT_EQ(e->localScale(), Vec3(1, 1, 1));
}

TEST_F(ShakeTest, IncrementalShakeLoopsPlayTwiceAroundTheSameStart) {
    // The screen border's shake: played twice, it ends where it began.
    e->setLocalEulerAngles({0, 0, 5});
    int steps = 0;
    Tweens::shakeRotation(*e, {.duration = 0.3f,
                               .strength = {0.45f, 0.45f, 2},
                               .vibrato = 6,
                               .randomness = 40,
                               .fadeOut = false})
        .setLoops(2, LoopType::Incremental)
        .onStep([&] { ++steps; });
    seconds(0.7f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(e->localEulerAngles(), Vec3(0, 0, 5));
}

}  // namespace

namespace {

// A shake only shows: it draws from the cosmetic stream, so the run's sequence goes on as if
// it had not been there (a camera shake can never change what spawns next).
TEST_F(ShakeTest, AShakeLeavesTheGameplaySequenceAlone) {
    const ShakeDef def{.duration = 0.4f, .strength = {1, 1, 0}, .vibrato = 20, .randomness = 90};
    std::vector<std::uint64_t> withShake, without;
    for (bool shake : {true, false}) {
        Random::seed(99);
        if (shake) record([&] { return Tweens::shakePosition(*e, def); }, def.duration);
        auto& out = shake ? withShake : without;
        for (int i = 0; i < 4; ++i) out.push_back(Random::bits());
    }
    EXPECT_EQ(withShake, without);

    // The cosmetic stream restarts with the seed too, and never moves the gameplay one.
    Random::seed(5);
    const float c1 = Random::Cosmetic::range(0.0f, 1.0f);
    const std::uint64_t g1 = Random::bits();
    Random::seed(5);
    for (int i = 0; i < 100; ++i) (void)Random::Cosmetic::insideUnitSphere();
    EXPECT_EQ(Random::bits(), g1);
    Random::seed(5);
    EXPECT_EQ(Random::Cosmetic::range(0.0f, 1.0f), c1);
}

}  // namespace
