// A whole run's end against the real leaderboard: the ship is destroyed, revived once after a
// full simulated video, destroyed again, and the pilot goes home. The wallet, the best score
// and the farthest sector are saved before the home scene, and the score reaches the server.
#include <gtest/gtest.h>

#include "LeaderboardFixture.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/hud/DeadView.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/leaderboard/NameRegistration.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/run/GameManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace sd::test {
namespace {

class GameOverRunTest : public LeaderboardFixture {
protected:
    void SetUp() override {
        LeaderboardFixture::SetUp();
        auto v = std::make_unique<SimulatedRewardedVideo>();
        video = v.get();
        RewardedVideo::install(std::move(v));  // no overlay: it closes at its end
    }
    void TearDown() override {
        RewardedVideo::install(nullptr);
        LeaderboardFixture::TearDown();
    }
    static Vec2 centreOf(const Entity& e) {
        const auto c = ui::RectTransform::of(e)->worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    void press(ui::Button* b) {
        ASSERT_TRUE(b && b->entity().activeInHierarchy());
        InputInjector::tap(1, centreOf(b->entity()));
        frames(1);
    }
    void destroyShip() {
        PlayerManger::instance->HP = 0;
        PlayerManger::instance->redureHP(1);
        seconds(DeadView::kJamSeconds + 2.0f);  // the jam, the opening and the box have run
    }
    SimulatedRewardedVideo* video = nullptr;
};

TEST_F(GameOverRunTest, DieReviveDieAndGoHome) {
    writeProfile(true);
    SaveSystem::Instance().Load_Game_Data();
    ASSERT_EQ(registerName("终局 pilot").kind, NameRegistration::Kind::Registered);
    PlayerData::Instance().coin = 100;
    SaveSystem::Instance().Save_Player_Data(PlayerData::Instance());

    load(RunState::kGameScene);
    seconds(1.5f);
    GameManger::instance->stopGame();
    EnemyMaveManger::instance->zongKillEnemyNum = 50;
    EnemyMaveManger::instance->nowMaveLV = 4;
    RunState::current()->partCoin = 30;
    RunState::current()->partSignalCoin = 3;

    destroyShip();
    GameOverViewEffect& view = *GameOverViewEffect::instance;
    press(view.reStartButton);
    seconds(video->options().playSeconds + 1.0);
    ASSERT_FALSE(RunState::current()->isDead) << "revived after the whole video";
    EXPECT_EQ(view.rewardsGranted(), 1);

    // The revived run goes on a little further, then ends for good.
    GameManger::instance->stopGame();
    EnemyMaveManger::instance->zongKillEnemyNum = 60;
    EnemyMaveManger::instance->nowMaveLV = 5;
    RunState::current()->partCoin = 45;
    destroyShip();
    EXPECT_EQ(view.scoreText->text(), "57");  // 60 x 0.8 + 45 x 0.2
    press(view.backButton);

    // Saved before the home scene loads: a fresh process reads it all back.
    PlayerData::resetShared();
    CountData::resetShared();
    SaveSystem::Instance().Load_Player_Data();
    SaveSystem::Instance().Load_Count_Data();
    EXPECT_EQ(PlayerData::Instance().coin, 145);
    EXPECT_EQ(PlayerData::Instance().signalCoin, 3);
    EXPECT_EQ(CountData::Instance().score, 57);
    EXPECT_EQ(CountData::Instance().part, 5);

    frames(2);
    EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);
    ASSERT_TRUE(ScoreUpload::waitIdle(30));
    frames(1);
    auto standing = JsonReader::parseText(getFromServer("/morvu/getscore?name=%E7%BB%88%E5%B1%80%20pilot"), "getscore");
    EXPECT_EQ(standing["data"]["score"].asInt64(), 57);
}

TEST_F(GameOverRunTest, WithTheServerDownTheHomeScreenSaysTheScoreWasNotUploaded) {
    writeProfile(true);
    SaveSystem::Instance().Load_Game_Data();
    ASSERT_EQ(registerName("offline end").kind, NameRegistration::Kind::Registered);
    board->stop();
    load(RunState::kGameScene);
    seconds(1.5f);
    GameManger::instance->stopGame();
    RunState::current()->partCoin = 12;
    destroyShip();
    press(GameOverViewEffect::instance->backButton);
    frames(1);
    ASSERT_EQ(SceneManager::activeName(), RunState::kHomeScene);
    ASSERT_TRUE(ScoreUpload::waitIdle(30));
    frames(1);
    auto* home = SceneManager::active()->findComponent<NewMainMenuView>();
    ASSERT_TRUE(home && home->popText);
    EXPECT_EQ(home->popText->text(), "服务器连接失败，分数未上传");
    EXPECT_TRUE(home->ispop);
    PlayerData::resetShared();
    SaveSystem::Instance().Load_Player_Data();
    EXPECT_EQ(PlayerData::Instance().coin, 12);  // paid all the same
}

}  // namespace
}  // namespace sd::test
