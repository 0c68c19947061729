// Random draws and number formatting.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "game/flow/CommonUtils.h"
#include "game/flow/MaveEnemyInfo.h"
#include "game/flow/RandomUtils.h"

namespace {

// Checks the random helpers at their edges, then the two-digit number text. Tests that draw at
// random mostly fix the seed first so that a run repeats, and they look at many draws. Rounding
// and weighted choice are also called with a given draw value, which makes exact boundary results
// testable without any randomness.
TEST(RandomUtils, RangeNumsDrawsDistinctValuesWithoutZero) {
    sd::Random::seed(1);
    struct Case {
        int min, max, num;
    } cases[] = {{0, 10, 8}, {0, 3, 1}, {0, 3, 2}, {0, 12, 11}, {0, 6, 5}, {-2, 2, 3}};
    // The upper limit is excluded and 0 is skipped, so several cases need every usable value: 0 to
    // 3 leaves 1 and 2 for two draws, and -2 to 2 leaves -2, -1 and 1 for three.
    for (const auto& c : cases) {
        for (int round = 0; round < 50; ++round) {
            auto v = RandomUtils::rangeNums(c.min, c.max, c.num);
            ASSERT_EQ(static_cast<int>(v.size()), c.num);
            std::set<int> s(v.begin(), v.end());
            EXPECT_EQ(static_cast<int>(s.size()), c.num);
            for (int x : v) {
                EXPECT_NE(x, 0);
                EXPECT_GE(x, c.min);
                EXPECT_LT(x, c.max);
            }
        }
    }
    auto perm = RandomUtils::rangeNums(0, 12, 11);
    std::sort(perm.begin(), perm.end());
    EXPECT_EQ(perm, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(RandomUtils, RangeNumsRefusesImpossibleRequestsInsteadOfHanging) {
    // Only 1 and 2 are usable here, so a third distinct value does not exist; the next two
    // requests have no usable value at all.
    EXPECT_THROW(RandomUtils::rangeNums(0, 3, 3), std::invalid_argument);
    EXPECT_THROW(RandomUtils::rangeNums(0, 1, 1), std::invalid_argument);
    EXPECT_THROW(RandomUtils::rangeNums(5, 5, 1), std::invalid_argument);
    EXPECT_NO_THROW(RandomUtils::rangeNums(1, 3, 2));  // 0 not in range: both values usable
    EXPECT_TRUE(RandomUtils::rangeNums(0, 5, 0).empty());
}

TEST(RandomUtils, RandomExcludesMax) {
    sd::Random::seed(2);
    int low = 0;
    for (int i = 0; i < 10000; ++i) {
        int v = RandomUtils::random(0, 10);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
        if (v <= 1) ++low;
        int b = RandomUtils::random(0, 2);
        EXPECT_TRUE(b == 0 || b == 1);
    }
    // The values 0 and 1 are two of ten equally likely results, so about 2000 of the 10000 draws
    // count as low.
    EXPECT_NEAR(low / 10000.0, 0.2, 0.03);
}

TEST(RandomUtils, CoinProbabilityRoundsToTwoDecimals) {
    struct Case {
        float draw;
        float rounded;
    } cases[] = {{0.994f, 0.99f}, {0.995f, 1.0f}, {0.094f, 0.09f}, {0.125f, 0.12f}, {0.135f, 0.14f}, {0.0f, 0.0f}};
    // 0.125 is an exact tie in binary and goes to the even hundredth, 0.12; rounding halves upward
    // would give 0.13 and fail.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(RandomUtils::roundTwoDecimals(c.draw), c.rounded) << c.draw;
    sd::Random::seed(3);
    int never = 0, always = 0;
    for (int i = 0; i < 2000; ++i) {
        never += RandomUtils::CoinProbability(0.0f);
        // 1.01 lies above 1.00, the highest value a draw of at most 1 can round to, so this coin
        // has to land every time.
        always += RandomUtils::CoinProbability(1.01f);
    }
    EXPECT_EQ(never, 0);
    EXPECT_EQ(always, 2000);
}

TEST(RandomUtils, WeightedChoice) {
    // These weights add up to 1.2, with running sums 0.3, 0.6, 0.9 and 1.2, so even a draw of 1.0
    // falls in the last entry.
    const std::vector<float> quarter = {0.3f, 0.3f, 0.3f, 0.3f};
    EXPECT_EQ(RandomUtils::weightedIndex(quarter, 0.0f), 0);
    EXPECT_EQ(RandomUtils::weightedIndex(quarter, 0.95f), 3);
    EXPECT_EQ(RandomUtils::weightedIndex(quarter, 1.0f), 3);
    const std::vector<float> half = {0.5f, 0.5f};
    // A draw equal to a running sum belongs to the next entry: 0.5 is not below 0.5, so index 1 is
    // chosen.
    EXPECT_EQ(RandomUtils::weightedIndex(half, 0.5f), 1);
    try {
        // The sum is exactly 1.0, so a draw of 1.0 lies below no running sum and must raise the
        // error.
        RandomUtils::weightedIndex(half, 1.0f);
        FAIL() << "expected an error";
    } catch (const ProbabilityError& e) {
        EXPECT_STREQ(e.what(), "Invalid probabilities");
    }
    try {
        RandomUtils::ProbabilityRandom({1, 2, 3}, {0.5f, 0.5f});
        FAIL() << "expected an error";
    } catch (const ProbabilityError& e) {
        EXPECT_STREQ(e.what(), "Values and probabilities ars must be of the same length");
    }
    sd::Random::seed(4);
    // The zero share comes first to show that it is never picked, and 1.5 covers the whole range
    // of the draw.
    std::vector<MaveEnemyInfo> kinds = {{PoolType::emeny, 0.0f}, {PoolType::flashEnemy, 1.5f}};
    for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomUtils::EnemyProbabilityRandom(kinds), PoolType::flashEnemy);
}

TEST(CommonUtils, BulingNum) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {{7, "07"}, {0, "00"}, {9, "09"}, {10, "10"}, {12, "12"}, {-1, "0-1"}};
    // A zero goes in front of anything below 10, the minus sign notwithstanding, which is why -1
    // reads 0-1.
    for (const auto& c : cases) EXPECT_EQ(CommonUtils::bulingNum(c.n), c.text);
}

}  // namespace
