// The daily sector from the home screen: its button shows the day's best; touch, the mouse,
// the D key and the gamepad's X start it; whatever the session did before (its own seed, what
// the home screen drew), the day's run is the same run; its score is the day's best, not the
// all-time one, and goes to no leaderboard; the next ordinary run is ordinary again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Subscription.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bot/StateHash.h"
#include "game/flow/DailySector.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/hud/DeadView.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/run/GameManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"

namespace sd::test {
namespace {

class DailySectorTest : public HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        Log::setConsoleEnabled(false);
        Settings s = Settings::current();
        saved_ = s;
        s.boardUrl = "http://127.0.0.1:1";  // offline
        Settings::install(s);
        writeProfile(true);
        SaveSystem::Instance().isLogo = true;  // the logo has played this launch
    }
    void TearDown() override {
        for (Key k : {Key::D, Key::Enter}) InputInjector::keyUp(k);
        InputInjector::gamepadButton(Input::kPadX, false);
        DailySector::disarm();
        Settings::install(saved_);
        Log::setConsoleEnabled(true);
        HudSceneFixture::TearDown();
    }
    NewMainMenuView& home() {
        load(RunState::kHomeScene);
        seconds(4.0f);  // every text typed
        return *NewMainMenuView::instance;
    }
    /// From the home screen through the loadout (its first item) into the run; the run's
    /// state after three seconds.
    std::uint64_t intoTheRun(const std::function<void(NewMainMenuView&)>& way) {
        way(*NewMainMenuView::instance);
        frames(1);
        seconds(1.0f);  // the bar, the loadout
        InputInjector::tapKey(Key::Enter);
        for (int i = 0; i < 300 && SceneManager::activeName() != RunState::kGameScene; ++i) frames(1);
        EXPECT_EQ(SceneManager::activeName(), RunState::kGameScene);
        seconds(3.0f);
        return StateHash::of(SceneManager::active());
    }
    Settings saved_;
};

TEST_F(DailySectorTest, EveryWayInStartsTheSameRunOfTheDay) {
    struct Way {
        const char* name;
        std::uint64_t sessionSeed;
        std::function<void(NewMainMenuView&)> press;
    } ways[] = {
        {"a tap", 1, [this](NewMainMenuView& h) { InputInjector::tap(1, centreOf(h.dailyButton->entity())); }},
        {"a mouse click", 77, [this](NewMainMenuView& h) { InputInjector::tap(0, centreOf(h.dailyButton->entity())); }},
        {"the D key", 4242, [](NewMainMenuView&) { InputInjector::tapKey(Key::D); }},
        {"the gamepad's X", 9, [](NewMainMenuView&) {
             InputInjector::gamepadButton(Input::kPadX, true);
             InputInjector::gamepadButton(Input::kPadX, false);
         }},
    };
    std::set<std::uint64_t> daily;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Random::seed(w.sessionSeed);
        NewMainMenuView& h = home();
        ASSERT_NE(h.dailyButton, nullptr);
        ASSERT_TRUE(h.dailyButton->entity().activeInHierarchy());
        auto* label = h.dailyButton->entity().getComponentInChildren<ui::Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->text().find("每日星区"), std::string::npos);
        EXPECT_NE(label->text().find("今日最佳 0"), std::string::npos);
        // The session draws differently before it (the entropy, the emote, ...).
        for (std::uint64_t i = 0; i < w.sessionSeed % 5; ++i) Random::value();
        daily.insert(intoTheRun(w.press));
        EXPECT_TRUE(DailySector::armed());
        EXPECT_EQ(DailySector::date(), "2026-12-22");  // the fixture's local date
    }
    EXPECT_EQ(daily.size(), 1u) << "the daily sector played differently for different sessions";

    // An ordinary run after it is the session's own again: two sessions, two runs.
    std::set<std::uint64_t> ordinary;
    for (std::uint64_t seed : {1u, 77u}) {
        Random::seed(seed);
        home();
        EXPECT_FALSE(DailySector::armed());
        ordinary.insert(intoTheRun([](NewMainMenuView&) { InputInjector::tapKey(Key::Space); }));
    }
    EXPECT_EQ(ordinary.size(), 2u);
    EXPECT_EQ(ordinary.count(*daily.begin()), 0u);
}

TEST_F(DailySectorTest, ItsScoreIsTheDaysBestAndGoesToNoLeaderboard) {
    CountData best;
    best.score = 500;  // the all-time best, out of a daily run's reach
    best.part = 9;
    SaveSystem::Instance().Save_Count_Data(best);
    GameData g;
    g.normalSkin = true;
    g.isEndHelp = true;
    g.playerName = "测试员";  // a name the scores would be sent under
    SaveSystem::Instance().Save_Game_Data(g);
    std::vector<std::string> uploads;
    const Subscription told = ScoreUpload::onMessage([&](const std::string& m) { uploads.push_back(m); });
    home();
    intoTheRun([](NewMainMenuView&) { InputInjector::tapKey(Key::D); });
    GameManger::instance->stopGame();
    EnemyMaveManger::instance->zongKillEnemyNum = 50;  // a score of 40
    PlayerManger::instance->HP = 0;
    PlayerManger::instance->redureHP(1);
    seconds(DeadView::kJamSeconds + 2.0f);
    ASSERT_TRUE(GameOverViewEffect::instance && GameOverViewEffect::instance->entity().activeInHierarchy());
    GameOverViewEffect::instance->goHome();
    ScoreUpload::waitIdle(10.0);
    frames(3);
    EXPECT_TRUE(uploads.empty()) << "a daily sector's score was sent to the leaderboard: " << uploads[0];
    ASSERT_EQ(SceneManager::activeName(), RunState::kHomeScene);
    CountData::resetShared();
    SaveSystem::Instance().Load_Count_Data();
    EXPECT_EQ(CountData::Instance().dailyBest("2026-12-22"), 40);
    EXPECT_EQ(CountData::Instance().score, 500);
    EXPECT_EQ(CountData::Instance().part, 9);
    // The home screen says so on the button.
    seconds(4.0f);
    auto* label = NewMainMenuView::instance->dailyButton->entity().getComponentInChildren<ui::Text>(true);
    EXPECT_NE(label->text().find("今日最佳 40"), std::string::npos) << label->text();
    EXPECT_FALSE(DailySector::armed());
}

}  // namespace
}  // namespace sd::test
