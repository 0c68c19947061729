// Profile records: defaults, small operations, the daily sign-in rule and the daily sector's best.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/platform/DataFolder.h"
#include "game/flow/DailySector.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace {

class RecordsTest : public ::testing::Test {
protected:
    sd::test::TempDir dir;
    std::shared_ptr<sd::FixedClock> clock = std::make_shared<sd::FixedClock>(sd::LocalDateTime{2026, 12, 22, 23, 59, 0});
    void SetUp() override {
        sd::DataFolder::setPath(dir.path());
        sd::Clock::install(clock);
        PlayerData::resetShared();
        GameData::resetShared();
        CountData::resetShared();
    }
    void TearDown() override {
        sd::Clock::install(nullptr);
        sd::DataFolder::setPath({});
    }
    void signIn() {
        GameData::Instance().qiandaoDate = GameData::todayText();
        SaveSystem::Instance().Save_Game_Data(GameData::Instance());
    }
};

TEST_F(RecordsTest, DefaultsAndOperations) {
    EXPECT_TRUE(GameData::Instance().normalSkin);
    EXPECT_EQ(GameData::Instance().qiandaoDate, "");
    PlayerData& p = PlayerData::Instance();
    p.addCoin(100);
    EXPECT_EQ(p.coin, 100);
    p.coin = 0;
    p.reduceCoin();
    EXPECT_EQ(p.coin, -1);
    p.coin = 12;
    p.signalCoin = 3;
    EXPECT_EQ(p.ToString(), "coin=12    signalCoin=3");
    CountData& c = CountData::Instance();
    c.setScore(9);
    c.setScore(5);
    EXPECT_EQ(c.score, 9);
    c.setPart(0);
    EXPECT_EQ(c.part, 0);
}

TEST_F(RecordsTest, DailySignInCountsOncePerLocalDay) {
    EXPECT_FALSE(GameData::Instance().verifyIsQiandao());  // never signed in
    signIn();                                              // 23:59 on the 22nd
    EXPECT_TRUE(GameData::Instance().verifyIsQiandao());
    clock->set({2026, 12, 23, 0, 0, 30});  // a minute after midnight
    EXPECT_FALSE(GameData::Instance().verifyIsQiandao());
    signIn();
    EXPECT_TRUE(GameData::Instance().verifyIsQiandao());
    EXPECT_EQ(GameData::Instance().qiandaoDate, "2026-12-23");
}

// The check believes the file, not the record in memory: the sign-in saved today counts even
// when the shared record was changed since without a save, and a record in memory that was
// never saved does not count.
TEST_F(RecordsTest, DailySignInReadsTheSavedRecord) {
    signIn();
    GameData::Instance().qiandaoDate.clear();
    EXPECT_TRUE(GameData::Instance().verifyIsQiandao());
    EXPECT_EQ(GameData::Instance().qiandaoDate, "2026-12-22");  // the reload replaced the record

    clock->set({2026, 12, 23, 10, 0, 0});
    GameData::Instance().qiandaoDate = GameData::todayText();  // not saved
    EXPECT_FALSE(GameData::Instance().verifyIsQiandao());
}

// The daily sector's best belongs to its day: a better score raises it, a worse one leaves it,
// the next day starts over; the seed is the date's digits.
TEST_F(RecordsTest, TheDailySectorsBestIsItsDaysOwn) {
    CountData& c = CountData::Instance();
    struct Step {
        const char* date;
        int score;
        int best;  // dailyBest(date) after it
    } steps[] = {{"2026-12-22", 40, 40}, {"2026-12-22", 25, 40}, {"2026-12-22", 61, 61},
                 {"2026-12-23", 12, 12}, {"2026-12-23", 0, 12}};
    for (const Step& st : steps) {
        c.setDailyScore(st.date, st.score);
        EXPECT_EQ(c.dailyBest(st.date), st.best) << st.date << " " << st.score;
    }
    EXPECT_EQ(c.dailyBest("2026-12-22"), 0) << "yesterday's best is not today's";
    EXPECT_EQ(c.score, 0) << "the all-time best is not the daily sector's";

    EXPECT_EQ(DailySector::seedOf("2026-12-26"), 20261226u);
    for (const char* bad : {"", "2026-12-2", "2026/12/26", "2026-1a-26"})
        EXPECT_EQ(DailySector::seedOf(bad), 0u) << bad;
}

// A best-results file saved before the daily sector existed loads as it was, with no daily
// sector flown; one saved now keeps the day's best.
TEST_F(RecordsTest, OldBestResultsFilesLoadAndTheDailyBestIsKept) {
    SaveSystem& save = SaveSystem::Instance();
    save.forgetReads();
    auto write = [&](const std::string& json) {
        auto bytes = save.encodeFile(json);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(sd::DataFolder::writeFileAtomic(save.filePath(SaveSystem::kCountDataFile), *bytes));
        save.forgetReads();
        CountData::resetShared();
    };
    write(R"({"part":3,"score":120})");
    save.Load_Count_Data();
    EXPECT_EQ(CountData::Instance().part, 3);
    EXPECT_EQ(CountData::Instance().score, 120);
    EXPECT_EQ(CountData::Instance().dailyDate, "");
    EXPECT_EQ(CountData::Instance().dailyBest("2026-12-22"), 0);
    // Saved again without a daily sector flown, the file is what it was.
    save.Save_Count_Data(CountData::Instance());
    std::string error;
    const auto stored = sd::DataFolder::readFile(save.filePath(SaveSystem::kCountDataFile));
    ASSERT_TRUE(stored);
    EXPECT_EQ(save.decodeFile(*stored, false, error).value_or(error), R"({"part":3,"score":120})");

    CountData::Instance().setDailyScore("2026-12-22", 77);
    save.Save_Count_Data(CountData::Instance());
    save.forgetReads();
    CountData::resetShared();
    save.Load_Count_Data();
    EXPECT_EQ(CountData::Instance().score, 120);
    EXPECT_EQ(CountData::Instance().dailyBest("2026-12-22"), 77);
}

}  // namespace
