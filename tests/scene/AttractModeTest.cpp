// The attract mode: the home screen left alone for its idle time shows the pilot bot playing
// behind the title; a press of the player's (a key, a touch, a mouse click, a gamepad button)
// brings the home screen back at once, and nothing of the demonstration reaches the profile's
// files, its wallet or its best score. A press before the idle time keeps the home screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/AttractRun.h"
#include "game/bot/PilotBot.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/profile/CountData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"
#include "tests/support/TempDir.h"

namespace sd::test {
namespace {

class AttractModeTest : public HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        Log::setConsoleEnabled(false);
        Settings s = Settings::current();
        saved_ = s;
        s.boardUrl = "http://127.0.0.1:1";  // offline
        Settings::install(s);
        writeProfile(true);
        SaveSystem::Instance().isLogo = true;
    }
    void TearDown() override {
        if (AttractRun::active()) AttractRun::end();
        InputInjector::gamepadButton(1, false);
        Settings::install(saved_);
        Log::setConsoleEnabled(true);
        HudSceneFixture::TearDown();
    }
    /// The profile's files (the backups aside: the home screen's own load writes the wallet
    /// back as it was read, which leaves one beside it).
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir.path()))
            if (e.is_regular_file() && e.path().extension() != ".bak") out[e.path().filename().string()] = DataFolder::readFile(e.path()).valueOr("?");
        return out;
    }
    bool inDemo() const {
        return SceneManager::activeName() == RunState::kGameScene && AttractRun::active();
    }
    Settings saved_;
};

TEST_F(AttractModeTest, TheBotPlaysBehindTheTitleUntilThePlayerPressesAnything) {
    struct Way {
        const char* name;
        std::function<void()> press;
    } ways[] = {
        {"a key", [] { InputInjector::tapKey(Key::A); }},
        {"a touch", [] { InputInjector::tap(1, {300, 300}); }},
        {"a mouse click", [] { InputInjector::tap(0, {640, 200}); }},
        {"a gamepad button", [] {
             InputInjector::gamepadButton(1, true);
             InputInjector::gamepadButton(1, false);
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        load(RunState::kHomeScene);
        seconds(AttractRun::kIdleSeconds - 1.0f);
        ASSERT_EQ(SceneManager::activeName(), RunState::kHomeScene);
        const auto before = files();
        const int coins = PlayerData::Instance().coin;
        seconds(2.0f);
        ASSERT_TRUE(inDemo()) << "no demonstration after the idle time";
        ASSERT_NE(SceneManager::active()->find("AttractOverlay"), nullptr);
        ASSERT_NE(SceneManager::active()->find("PilotBot"), nullptr);
        // The bot fights (its own input never ends the demonstration).
        seconds(40.0f);
        ASSERT_TRUE(inDemo()) << "the bot's input ended the demonstration";
        EXPECT_GT(EnemyMaveManger::instance->zongKillEnemyNum, 0) << "the bot did not fight";
        // What a wreck keeps (the best score) is kept in memory only.
        EnemyMaveManger::instance->zongKillEnemyNum += 100;
        GameOverViewEffect::recordRun();
        ASSERT_GT(CountData::Instance().score, 0);
        w.press();
        frames(2);
        EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);
        EXPECT_FALSE(AttractRun::active());
        EXPECT_FALSE(SaveSystem::Instance().writesHeld());
        // Nothing of it was kept: the files as they were, the wallet and the best as read.
        EXPECT_EQ(files(), before);
        EXPECT_EQ(PlayerData::Instance().coin, coins);
        EXPECT_EQ(CountData::Instance().score, 0);
        EXPECT_TRUE(NewMainMenuView::instance);
    }
}

TEST_F(AttractModeTest, APressBeforeTheIdleTimeKeepsTheHomeScreen) {
    load(RunState::kHomeScene);
    seconds(AttractRun::kIdleSeconds - 5.0f);
    InputInjector::tapKey(Key::Down);  // the marker moves: the player is there
    seconds(10.0f);
    EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);
    seconds(AttractRun::kIdleSeconds);
    EXPECT_TRUE(inDemo());
}

}  // namespace
}  // namespace sd::test
