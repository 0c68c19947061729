// The end of a run: a destroyed ship records the run, pays the coins and goes home.
#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "engine/input/Key.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/run/GameManger.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/hud/UIManger.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/game_support/GameSceneFixture.h"

namespace {

// Plays a run to its end in the real game scene and checks the score sum, the payout and what
// reaches the save. The scene tests write a profile first, then load the scene and let time pass
// before they touch its managers. Death is forced by setting HP to 0 and calling redureHP, and
// injected input leads home. The shared records are then dropped and loaded again, so the last
// checks read the save and not memory.
class RunEndTest : public sd::test::GameSceneFixture {
protected:
    static sd::Vec2 centreOf(const sd::Entity& e) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre. The cast is needed
        // because RectTransform::of takes a mutable entity.
        const auto c = sd::ui::RectTransform::of(const_cast<sd::Entity&>(e))->worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
};

TEST_F(RunEndTest, ScoreIsTheWholePartOfKillsAndCoins) {
    // Kills weigh 0.8 and coins 0.2, and the fraction is cut, not rounded: 3 kills and 2 coins
    // give 2.4 + 0.4 = 2.8, so 2.
    struct Case {
        int kills, coins, score;
    } cases[] = {{0, 0, 0}, {10, 0, 8}, {1, 1, 1}, {3, 2, 2}, {125, 40, 108}};
    for (const auto& c : cases) EXPECT_EQ(GameOverViewEffect::score(c.kills, c.coins), c.score);
}

TEST_F(RunEndTest, ADestroyedShipPaysTheRunAndGoesHome) {
    writeProfile(true);
    load("SampleScene");
    // Long enough for the first sector to start and release the opening hold, so the isStopGame
    // seen below comes from the death.
    seconds(1.5f);
    GameManger::instance->partCoin = 7;
    GameManger::instance->partSignalCoin = 2;
    EnemyMaveManger::instance->zongKillEnemyNum = 10;
    PlayerManger& ship = *PlayerManger::instance;
    ship.HP = 0;
    ship.redureHP(1);  // at zero hit points: the dead view
    EXPECT_TRUE(GameManger::instance->isDead);
    EXPECT_TRUE(GameManger::instance->isStopGame);
    EXPECT_EQ(CountData::Instance().score, 9);  // 10 x 0.8 + 7 x 0.2 = 9.4
    seconds(5);
    EXPECT_EQ(sd::SceneManager::activeName(), "SampleScene");  // the player decides
    sd::Entity* back = UIManger::instance->entity().findPath("deadView/DeadPanel/GameOverView/backButton");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->activeInHierarchy());
    sd::InputInjector::tap(1, centreOf(*back));
    frames(2);
    EXPECT_EQ(sd::SceneManager::activeName(), "新主界面");
    // Saved: a fresh load reads the paid wallet and the best results back.
    PlayerData::resetShared();
    CountData::resetShared();
    SaveSystem::Instance().Load_Player_Data();
    SaveSystem::Instance().Load_Count_Data();
    EXPECT_EQ(PlayerData::Instance().coin, 7);
    EXPECT_EQ(PlayerData::Instance().signalCoin, 2);
    EXPECT_EQ(CountData::Instance().score, 9);
    EXPECT_GE(CountData::Instance().part, 1);
}

// The profile is written with the tutorial unfinished, so a true isEndHelp after the reset and
// reload can only come from the save made on this path.
TEST_F(RunEndTest, ATutorialDeathEndsTheTutorial) {
    writeProfile(false);
    load("SampleScene");
    frames(1);
    PlayerManger::instance->HP = 0;
    PlayerManger::instance->redureHP(1);
    seconds(1.1f);  // the jam, then the dead view with its panel
    sd::InputInjector::tapKey(sd::Key::Enter);
    frames(2);
    EXPECT_EQ(sd::SceneManager::activeName(), "新主界面");
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_TRUE(GameData::Instance().isEndHelp);
}

}  // namespace
