// Random service, clock dates, colours and the log.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace sd;

// Checks small core services: random numbers, the clock and its calendar, colour parsing, log
// capture and angle arithmetic. Random and Clock keep static state, so the first test seeds before
// each sequence it compares, and the clock test takes its fixed clock out again. The rest compare
// single calls with known results.
TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::range(0, 10));
    Random::seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::range(0, 10), a[static_cast<size_t>(i)]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);  // max excluded
        seen.insert(v);
        float f = Random::value01();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        float g = Random::value();
        EXPECT_GE(g, 0.0f);
        EXPECT_LE(g, 1.0f);
        EXPECT_LE(Random::insideUnitSphere().length(), 1.0f + 1e-6f);
    }
    // From -2 up to 2 there are five values, and 2000 draws must have met them all.
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range gives its first argument back.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 2), 5);
}

TEST(Clock, InjectedClockAndCalendarArithmetic) {
    auto fixed = std::make_shared<FixedClock>(LocalDateTime{2026, 12, 31, 23, 59, 58, 4});
    Clock::install(fixed);
    EXPECT_EQ(Clock::now().toString(), "2026-12-31 23:59:58");
    // Removes the fixed clock, which would otherwise stay installed for later tests.
    Clock::install(nullptr);
    LocalDateTime d = LocalDateTime::fromDays(LocalDateTime{2024, 2, 28}.daysSinceEpoch() + 1);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);  // leap year
    // Day 0 is 1 January 1970, a Thursday: 4 when Sunday is 0.
    EXPECT_EQ(LocalDateTime::fromDays(0).dayOfWeek, 4);
    EXPECT_EQ(LocalDateTime::fromDays(LocalDateTime{2026, 12, 22}.daysSinceEpoch()).dayOfWeek, 2);
}

TEST(Color, Parse) {
    struct Case {
        const char* text;
        std::optional<Color> want;
    } cases[] = {
        {"#ff0000", Color::red()},
        {"#FFF", Color::white()},
        {"#00000080", Color::rgb8(0, 0, 0, 128)},
        {"red", Color::red()},
        {"YELLOW", Color{1, 1, 0, 1}},
        {"#12345", std::nullopt},
        {"#gg0000", std::nullopt},
        {"", std::nullopt},
        {"notacolour", std::nullopt},
    };
    // Three digits are a short form of six, and eight add alpha, where 80 in hexadecimal is 128.
    // Names ignore case; anything else gives no colour.
    for (const auto& c : cases) EXPECT_EQ(Color::parse(c.text), c.want) << c.text;
}

TEST(Log, CaptureJoinsPartsWithoutLevels) {
    LogCapture cap;
    Log::write("是否已经完成了教程：", true);
    Log::write("当前的nowMave:", 3);
    // Parts are joined without a separator, and a bool is written as True.
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{"是否已经完成了教程：True", "当前的nowMave:3"}));
    EXPECT_EQ(cap.count("nowMave"), 1);
}

TEST(Math, Angles) {
    // Brought into the half turn around zero: 270 - 360 = -90.
    EXPECT_FLOAT_EQ(math::wrapAngle(270), -90);
    // The short way from 350 to 10 crosses zero: +20, not -340.
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::moveTowardsAngle(350, 10, 5), 355);
    // The step of 50 is more than the 20 left, so it stops at the target.
    EXPECT_FLOAT_EQ(math::moveTowardsAngle(350, 10, 50), 10);
}
