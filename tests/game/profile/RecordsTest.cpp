// Profile records: defaults, small operations and the daily sign-in rule.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/platform/DataFolder.h"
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

}  // namespace
