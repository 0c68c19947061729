// The game-over view's rules: the grade letter, the play-time format and the box gain.
#include <gtest/gtest.h>

#include "game/hud/GameOverViewEffect.h"

namespace {

// Calls the static functions of GameOverViewEffect with plain values and compares what they
// return, so no scene or fixture is needed.
TEST(GameOverRulesTest, GradeLetters) {
    struct Case {
        int score;
        const char* letter;  // nullptr: no letter written
    };
    // The scores sit on both sides of each limit: C from 1, B from 30, A from 100, and an empty
    // result at 0 or below and from 200.
    const Case cases[] = {{-3, nullptr}, {0, nullptr}, {1, "C"},   {29, "C"},  {30, "B"},     {31, "B"},
                          {99, "B"},     {100, "A"},  {101, "A"}, {199, "A"}, {200, nullptr}, {5000, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        auto g = GameOverViewEffect::grade(c.score);
        if (c.letter) {
            ASSERT_TRUE(g);
            EXPECT_EQ(*g, c.letter);
        } else {
            EXPECT_FALSE(g);
        }
    }
}

TEST(GameOverRulesTest, PlayTimeAsHoursMinutesSeconds) {
    // Hours wrap after a day: 90000 - 86400 = 3600, written as 01:00:00. A negative time reads as
    // zero.
    const std::pair<long long, const char*> cases[] = {
        {0, "00:00:00"},     {9, "00:00:09"},     {59, "00:00:59"},     {60, "00:01:00"},
        {75, "00:01:15"},    {3599, "00:59:59"},  {3600, "01:00:00"},   {3725, "01:02:05"},
        {86399, "23:59:59"}, {86400, "00:00:00"}, {90000, "01:00:00"},  {-5, "00:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameOverViewEffect::sec_to_hms(seconds), text) << seconds;
}

TEST(GameOverRulesTest, BoxGainByScore) {
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_DOUBLE_EQ(GameOverViewEffect::boxGain(0, r, false), r * 0.01);
        const double one = GameOverViewEffect::boxGain(1, r, false);
        // The small tolerance absorbs rounding, since 0.1 and 0.19 have no exact double.
        EXPECT_GE(one, 0.1 - 1e-9);
        EXPECT_LE(one, 0.19 + 1e-9);
        // From a score of 2 the range stays at 0.2 to 0.29, however high the score.
        for (int s : {2, 3, 50, 100000}) {
            const double g = GameOverViewEffect::boxGain(s, r, false);
            EXPECT_GE(g, 0.2 - 1e-9);
            EXPECT_LE(g, 0.29 + 1e-9);
        }
        EXPECT_EQ(GameOverViewEffect::boxGain(0, r, true), 1.0);  // the tutorial completes a box
    }
}

}  // namespace
