// Loops: restart, yoyo, incremental; counted and endless.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/tween/TweenFixture.h"

using namespace sd;

namespace {

class TweenLoopTest : public test::TweenFixture {
protected:
    // x at each of the given frame counts from now (cumulative).
    std::vector<float> sample(std::initializer_list<int> at) {
        std::vector<float> out;
        int done = 0;
        for (int f : at) {
            frames(f - done);
            done = f;
            out.push_back(x(*e));
        }
        return out;
    }
};

struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> expected;  // x at 15, 30, 45, 60, 75, 90, 120 frames (0.5 s per loop)
};

TEST_F(TweenLoopTest, FiniteLoopsOfEachKind) {
    const LoopCase cases[] = {
        // Restart: each loop from the start again; the last writes the end value.
        {LoopType::Restart, 2, {1.0f, 0.0f, 1.0f, 2.0f, 2.0f, 2.0f, 2.0f}},
        // Yoyo: there and back; an even count ends back at the start.
        {LoopType::Yoyo, 2, {1.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {LoopType::Yoyo, 3, {1.0f, 2.0f, 1.0f, 0.0f, 1.0f, 2.0f, 2.0f}},
        // Incremental: each loop goes on by the same change.
        {LoopType::Incremental, 3, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 6.0f}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        e->setPosition({});
        int steps = 0;
        Tween t = Tweens::moveX(*e, 2.0f, 0.5f)
                      .setEase(Ease::Linear)
                      .setLoops(c.loops, c.type)
                      .onStep([&] { ++steps; });
        const auto got = sample({15, 30, 45, 60, 75, 90, 120});
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4f) << i;
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(t.isActive());
    }
}

TEST_F(TweenLoopTest, EndlessLoopsRunUntilKilled) {
    int steps = 0;
    Tween t = Tweens::moveX(*e, 1.0f, 0.25f)
                  .setEase(Ease::Linear)
                  .setLoops(-1, LoopType::Yoyo)
                  .onStep([&] { ++steps; });
    EXPECT_EQ(t.fullDuration(), -1.0f);
    seconds(10.0f);
    EXPECT_TRUE(t.isPlaying());
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(t.completedLoops(), 40);
    EXPECT_NEAR(x(*e), 0.0f, 1e-4f);  // an even number of loops: back at the start
    t.kill();
    EXPECT_EQ(Tweens::count(*e), 0);
}

TEST_F(TweenLoopTest, RelativeEndlessPulseAroundTheStartScale) {
    // The station's pulse: its scale plus (0.6, 0.6, 0.2) and back, forever.
    e->setLocalScale({1, 1, 1});
    Tweens::scale(*e, Vec3{0.6f, 0.6f, 0.2f}, 0.6f).setRelative().setLoops(-1, LoopType::Yoyo);
    seconds(0.6f);
    EXPECT_NEAR(e->localScale().x, 1.6f, 1e-4f);
    EXPECT_NEAR(e->localScale().z, 1.2f, 1e-4f);
    seconds(0.6f);
    EXPECT_NEAR(e->localScale().x, 1.0f, 1e-4f);
    seconds(6.0f);  // ten more loops  // no drift after many loops
    EXPECT_NEAR(e->localScale().x, 1.0f, 1e-4f);
}

TEST_F(TweenLoopTest, ManyLoopsCrossedInOneFrameAllCount) {
    int steps = 0;
    Tweens::moveX(*e, 1.0f, 0.001f).setLoops(10, LoopType::Incremental).onStep([&] { ++steps; });
    frames(1);
    EXPECT_EQ(steps, 10);
    EXPECT_FLOAT_EQ(x(*e), 10.0f);
}

}  // namespace
