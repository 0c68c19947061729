// The game-over view in the real game scene: the statistics and grade after the opening, the
// box progress (tutorial, a completed box, a partial one with its count-up), and the revival
// by a rewarded video, twice at most.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/ui/Ui.h"
#include "game/flow/RunState.h"
#include "game/hud/DeadView.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace sd::test {
namespace {

class GameOverViewTest : public HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        SimulatedRewardedVideoOptions o;
        o.loadSeconds = 0.2;
        o.playSeconds = 3.0;
        auto v = std::make_unique<SimulatedRewardedVideo>(o);
        video = v.get();
        RewardedVideo::install(std::move(v));  // no overlay: the video closes at its end
    }
    void TearDown() override {
        RewardedVideo::install(nullptr);
        HudSceneFixture::TearDown();
    }
    void profile(bool tutorialDone, double boxjindu, int boxNum = 0) {
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = tutorialDone;
        g.boxjindu = boxjindu;
        g.boxNum = boxNum;
        SaveSystem::Instance().Save_Game_Data(g);
    }
    void play(int kills, int coins, int signal = 0, float timer = 0) {
        load("SampleScene");
        seconds(1.5f);
        GameManger::instance->stopGame();  // nothing else touches the numbers
        EnemyMaveManger::instance->zongKillEnemyNum = kills;
        RunState::current()->partCoin = coins;
        RunState::current()->partSignalCoin = signal;
        RunState::current()->partTimer = timer;
    }
    // The ship is destroyed; the dead view (and the game-over view in it) opens after the
    // second of jammed screen.
    void die() {
        PlayerManger::instance->HP = 0;
        PlayerManger::instance->redureHP(1);
        seconds(DeadView::kJamSeconds + 0.05f);
    }
    GameOverViewEffect& view() { return *GameOverViewEffect::instance; }
    std::string textOf(ui::Text* t) { return t ? t->text() : "<none>"; }
    static GameData savedGameData() {
        GameData::resetShared();
        SaveSystem::Instance().Load_Game_Data();
        return GameData::Instance();
    }

    SimulatedRewardedVideo* video = nullptr;
};

TEST_F(GameOverViewTest, StatisticsScoreAndGradeAfterTheOpening) {
    profile(true, 0.1);
    play(120, 40, 2, 74.0f);  // about 1.45 s more when it is shown (the jam, the opening)
    EnemyMaveManger::instance->nowMaveLV = 7;
    die();
    ASSERT_TRUE(GameOverViewEffect::instance);
    EXPECT_EQ(textOf(view().scoreText), "");  // typed once the opening ends
    seconds(1.5f);
    EXPECT_EQ(textOf(view().text), "到达星区：07");
    EXPECT_EQ(textOf(view().text1), "击杀敌人：120");
    EXPECT_EQ(textOf(view().text2), "获得金币：40 +2个信号源");
    EXPECT_EQ(textOf(view().text3), "Time：00:01:15");
    EXPECT_EQ(textOf(view().scoreText), "104");  // 120 x 0.8 + 40 x 0.2
    EXPECT_EQ(textOf(view().pingjiaText), "A");
    EXPECT_EQ(textOf(view().pingjiaTextShadow), "A");
    EXPECT_TRUE(view().defenText->activeSelf());
    EXPECT_LT(RunState::current()->partTimer, 1.5f);  // reset when shown
    CountData::resetShared();
    SaveSystem::Instance().Load_Count_Data();
    EXPECT_EQ(CountData::Instance().score, 104);
    EXPECT_EQ(CountData::Instance().part, 7);
}

TEST_F(GameOverViewTest, BoxProgress) {
    struct Case {
        const char* what;
        bool tutorialDone;
        double saved;
        int kills;  // the score is kills x 0.8 (no coins)
        bool boxCompleted;
    };
    const Case cases[] = {
        {"the tutorial always completes a box", false, 0.4, 0, true},
        {"0.95 and a gain of at least 0.2 complete one, and nothing carries over", true, 0.95, 10, true},
        {"a score of 1 adds 0.1 to 0.19", true, 0.30, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile(c.tutorialDone, c.saved, 3);
        play(c.kills, 0);
        die();
        seconds(1.0f);
        EXPECT_FALSE(view().boxPanel->activeSelf());
        seconds(0.7f);  // box runs 1.5 s after the set-up
        EXPECT_TRUE(view().boxPanel->activeSelf());
        EXPECT_TRUE(view().showDeadData);
        GameData saved = savedGameData();
        if (c.boxCompleted) {
            EXPECT_EQ(saved.boxNum, 4);
            EXPECT_EQ(saved.boxjindu, 0.0);
            EXPECT_EQ(textOf(view().boxJindu_Text), "叠加态盒子+1");
            seconds(1.0f);
            EXPECT_FLOAT_EQ(view().boxJindu->localScale().x, 1.0f);
        } else {
            EXPECT_EQ(saved.boxNum, 3);
            EXPECT_GE(saved.boxjindu, c.saved + 0.1 - 1e-9);
            EXPECT_LE(saved.boxjindu, c.saved + 0.19 + 1e-9);
            seconds(1.5f);  // the count-up ends on the new progress
            const long long pct = std::llround(saved.boxjindu * 100);
            EXPECT_EQ(textOf(view().boxJindu_Text), std::to_string(pct) + "%");
            EXPECT_EQ(textOf(view().boxJindu_Text_benci), "+0%");
            EXPECT_NEAR(view().boxJindu->localScale().x, saved.boxjindu, 1e-4);
        }
        if (!c.tutorialDone) {
            EXPECT_FALSE(view().reStartButton->entity().activeSelf());
            EXPECT_TRUE(view().deadHelpView->activeSelf());
        }
    }
}

TEST_F(GameOverViewTest, TwoRevivalsByVideoAtMost) {
    profile(true, 0);
    play(5, 5);
    const float maxHP = PlayerManger::instance->getMaxHP();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        die();
        seconds(1.0f);
        ui::Text* counter = view().reStartButton->entity().child(1)->getComponent<ui::Text>();
        EXPECT_EQ(counter->text(), "（1/2）");  // written once, at the set-up
        tap(view().reStartButton->entity());
        if (round == 3) {
            ASSERT_FALSE(AiRobot::instance->lastChat.empty());
            EXPECT_EQ(AiRobot::instance->lastChat.back().str, " 你已经看完两次广告了哦");
            EXPECT_FALSE(video->playing());
            EXPECT_TRUE(RunState::current()->isDead);
            break;
        }
        seconds(1.0f);
        EXPECT_TRUE(video->playing());
        EXPECT_TRUE(RunState::current()->isDead) << "nothing before the reward";
        seconds(3.0f);
        EXPECT_FALSE(RunState::current()->isDead);
        EXPECT_FALSE(RunState::current()->isStopGame);
        EXPECT_FALSE(view().entity().activeSelf());
        EXPECT_EQ(PlayerManger::instance->getHP(), maxHP);
        EXPECT_EQ(view().rewardsGranted(), round);
        GameManger::instance->stopGame();
    }
}

TEST_F(GameOverViewTest, AVideoClosedEarlyRevivesNothing) {
    profile(true, 0);
    play(5, 5);
    die();
    seconds(1.0f);
    tap(view().reStartButton->entity());
    seconds(1.0f);
    ASSERT_TRUE(video->playing());
    video->close();
    seconds(4.0f);
    EXPECT_TRUE(RunState::current()->isDead);
    EXPECT_EQ(view().rewardsGranted(), 0);
    EXPECT_TRUE(view().entity().activeSelf());
}

}  // namespace
}  // namespace sd::test

namespace sd::test {
namespace {

// Pictures for a look (written to the build folder as game_over_*.png): the revive offer with
// the statistics, and the box progress counting up.
TEST_F(GameOverViewTest, PicturesOfTheOfferAndTheCountUp) {
    profile(true, 0.42);
    play(96, 31, 1, 412.0f);
    EnemyMaveManger::instance->nowMaveLV = 6;
    die();
    seconds(1.2f);
    Image offer = shoot("game_over_offer");
    seconds(1.25f);
    Image counting = shoot("game_over_counting");
    if (offer.empty()) GTEST_SKIP() << "no software renderer";
    EXPECT_EQ(counting.width(), offer.width());
    EXPECT_NE(textOf(view().boxJindu_Text), "");
}

}  // namespace
}  // namespace sd::test
