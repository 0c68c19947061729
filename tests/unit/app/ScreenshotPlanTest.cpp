// Pairing --screenshot paths with --at times.
#include <gtest/gtest.h>

#include "engine/app/ScreenshotPlan.h"

using namespace sd;

namespace {

// Checks how ScreenshotPlan::pair turns a list of paths and a list of times into one list of path
// and time pairs. The first test walks a table of inputs and compares each result in order, and
// the second checks that bad times throw std::invalid_argument.
TEST(ScreenshotPlan, PairsPathsAndTimes) {
    struct C {
        std::vector<std::string> paths;
        std::vector<double> times;
        std::vector<std::pair<std::string, double>> want;
    };
    const std::vector<C> cases = {
        {{}, {}, {}},
        {{"a.png"}, {2}, {{"a.png", 2}}},
        {{"a.png", "b.png"}, {1, 2}, {{"a.png", 1}, {"b.png", 2}}},
        {{"a.png"}, {}, {{"a.png", -1}}},  // no time: the last frame
        {{"a.png", "b.png"}, {1}, {{"a.png", 1}, {"b.png", -1}}},
        {{"s{n}.png"}, {1, 2, 3}, {{"s1.png", 1}, {"s2.png", 2}, {"s3.png", 3}}},
        {{"/tmp/s.png"}, {1, 2}, {{"/tmp/s-1.png", 1}, {"/tmp/s-2.png", 2}}},  // never overwrite
        {{"x.png", "y{n}.png"}, {1, 2, 3}, {{"x.png", 1}, {"y2.png", 2}, {"y3.png", 3}}},
    };
    for (const auto& c : cases) {
        auto got = ScreenshotPlan::pair(c.paths, c.times);
        // Asserted, not just expected: the loop below indexes want by the length of got.
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].path.string(), c.want[i].first);
            EXPECT_EQ(got[i].atSeconds, c.want[i].second);
        }
    }
}

TEST(ScreenshotPlan, RejectsTimesWithoutPathsAndNegativeTimes) {
    EXPECT_THROW(ScreenshotPlan::pair({}, {1.0}), std::invalid_argument);
    // Results use -1 for a shot without a time, so a negative time given by the caller is refused.
    EXPECT_THROW(ScreenshotPlan::pair({"a.png"}, {-1.0}), std::invalid_argument);
}

}  // namespace
