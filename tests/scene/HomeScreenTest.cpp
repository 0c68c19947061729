// The home screen in the real home scene: the greeting by the local hour, the daily sign-in by
// rewarded video, the way back from the tutorial, the leaderboard's place, keyboard use, and the
// start button leading through the loadout into a run and back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/leaderboard/RankUI.h"
#include "game/meta/BoxManger.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "tests/game_support/GameSceneFixture.h"
#include "tests/game_support/ScreenBox.h"

namespace sd::test {
namespace {

// Runs the home screen as a player meets it: a profile file is written, the scene is loaded and
// left to finish typing, then buttons, keys and the gamepad are injected. A simulated video
// provider with short, known times stands behind the sign-in, so waits can be placed before,
// during or after playback. Loading the scene again replaces NewMainMenuView::instance, so a
// reference from an earlier openHome must not be used after the next one. The shape tests at the
// end reuse all this at several screen sizes.
class HomeScreenTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SimulatedRewardedVideoOptions o;
        // Loading and playing take 2.2 s together, so the 3 s waits in the sign-in test outlast a
        // whole video.
        o.loadSeconds = 0.2;
        o.playSeconds = 2.0;
        auto v = std::make_unique<SimulatedRewardedVideo>(o);
        // The provider is handed over on the next line; this pointer only watches it and is good
        // until TearDown takes the provider out.
        video = v.get();
        RewardedVideo::install(std::move(v));  // no overlay: it closes at its end
    }
    void TearDown() override {
        RewardedVideo::install(nullptr);
        GameSceneFixture::TearDown();
    }
    void profile(const std::string& name, bool tutorialDone = true, bool oneEndHelp = false) {
        // Starts from a default GameData, so whatever is not set here has its initial value. Only
        // the file is written; the home scene picks it up at its next load.
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = tutorialDone;
        g.oneEndHelp = oneEndHelp;
        g.playerName = name;
        SaveSystem::Instance().Save_Game_Data(g);
    }
    NewMainMenuView& openHome() {
        load(RunState::kHomeScene);
        seconds(4.0f);  // every text typed
        return *NewMainMenuView::instance;
    }
    static Vec2 centreOf(const Entity& e) {
        const auto c = ui::RectTransform::of(e)->worldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre.
        return (c[0] + c[2]) * 0.5f;
    }
    void press(ui::Button* b) {
        // Keeps a test from tapping where a hidden button would be. A failed ASSERT leaves only
        // this helper, and the calling test goes on with the failure recorded.
        ASSERT_TRUE(b && b->entity().activeInHierarchy()) << (b ? b->entity().name() : "?");
        InputInjector::tap(1, centreOf(b->entity()));
        frames(1);
    }
    static int savedCoins() {
        // Dropping the wallet first makes the number come from the file; the loaded wallet then
        // stays as the shared one.
        PlayerData::resetShared();
        SaveSystem::Instance().Load_Player_Data();
        return PlayerData::Instance().coin;
    }
    SimulatedRewardedVideo* video = nullptr;
};

TEST_F(HomeScreenTest, GreetingByTheLocalHour) {
    // The hours sit on the edges of the ranges: morning from 7 to 10, noon 12 and 13, afternoon 15
    // to 17, evening 19 to 23. The gaps at 11, 14 and 18 get the same line as midnight.
    const std::pair<int, const char*> hours[] = {{0, "怎么还不睡觉啊"}, {6, "怎么还不睡觉啊"}, {7, "早上好"},
                                                 {10, "早上好"},         {11, "怎么还不睡觉啊"}, {12, "中午好"},
                                                 {13, "中午好"},         {14, "怎么还不睡觉啊"}, {15, "下午好"},
                                                 {17, "下午好"},         {18, "怎么还不睡觉啊"}, {19, "晚上好"},
                                                 {23, "晚上好"}};
    for (const auto& [h, text] : hours) EXPECT_EQ(NewMainMenuView::greeting(h), text) << h;

    // Eleven o'clock falls into a gap, so the screen must show the fallback line, followed by the
    // player's name.
    clock->set({2026, 12, 22, 11, 0, 0, 2});
    profile("深空");
    EXPECT_EQ(openHome().robotText->text(), "怎么还不睡觉啊，深空");

    profile("");  // no name: no greeting
    EXPECT_EQ(openHome().robotText->text(), "");
    EXPECT_EQ(NewMainMenuView::instance->coinText->text(), "0");
}

TEST_F(HomeScreenTest, DailySignInCreditsOneHundredOnceADay) {
    profile("签到员");
    NewMainMenuView& home = openHome();
    press(home.qiandaoButton);
    ASSERT_TRUE(home.qiandaoView->activeSelf());
    // Pressed again and again before the reward: one video, one credit.
    for (int i = 0; i < 4; ++i) press(home.qiandaoView_qiandao);
    seconds(3.0f);
    // Four presses while the first video was loading or playing led to a single reward.
    EXPECT_EQ(home.signInRewards, 1);
    EXPECT_EQ(home.popText->text(), "获得金币100！");
    EXPECT_EQ(savedCoins(), 100);
    // The stored day is what makes the next sign-in on the same date be refused.
    EXPECT_EQ(GameData::Instance().qiandaoDate, "2026-12-22");

    seconds(2.0f);  // the pop-up has gone
    press(home.qiandaoButton);
    press(home.qiandaoView_qiandao);
    EXPECT_EQ(home.popText->text(), "今日已经签到完毕");
    // Waits as long as a video would take, so a credit that still came through would be seen.
    seconds(3.0f);
    EXPECT_EQ(savedCoins(), 100);

    // A video closed early grants nothing; the dialog stays for another try tomorrow.
    clock->set({2026, 12, 23, 9, 0, 0, 3});
    press(home.qiandaoButton);
    press(home.qiandaoView_qiandao);
    // Half a second is past the 0.2 s load and well inside the 2 s video, so the close below
    // interrupts it.
    seconds(0.5f);
    ASSERT_TRUE(video->playing());
    video->close();
    seconds(3.0f);
    // The new day would have allowed another 100; the balance stays because the video was not
    // watched to its end.
    EXPECT_EQ(savedCoins(), 100);
    EXPECT_TRUE(home.qiandaoView->activeSelf());
}

TEST_F(HomeScreenTest, BackFromTheTutorialTheHelpPanelUntilTheBoxPanelOpens) {
    profile("新人", true, true);
    load(RunState::kHomeScene);
    // Only two frames, so the pop-up about the finished tutorial is still the current one.
    frames(2);
    NewMainMenuView& home = *NewMainMenuView::instance;
    EXPECT_EQ(home.popText->text(), "已完成教程");
    EXPECT_TRUE(home.helpPanel->activeSelf());
    seconds(4.0f);
    press(home.mainMenu_openBox);
    EXPECT_FALSE(home.helpPanel->activeSelf());
    EXPECT_TRUE(home.box->panel->activeInHierarchy());
    // The flag must be cleared in the file too, otherwise the help panel would come up again at
    // the next visit.
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_FALSE(GameData::Instance().oneEndHelp);
}

TEST_F(HomeScreenTest, TheLeaderboardWaitsForTheTutorialAndShowsPlaceZeroAsFirst) {
    profile("学员", false);
    NewMainMenuView& before = openHome();
    press(before.rankingButton);
    EXPECT_EQ(before.popText->text(), "请先完成教程");
    EXPECT_FALSE(before.rankUI->isOpen());

    profile("学员", true);
    // A second load with the changed profile; the reference before belongs to the scene that is
    // gone.
    NewMainMenuView& home = openHome();
    // What the leaderboard view returned: first place.
    home.myrank.name = "学员";
    // The entry is filled in by hand, so the test needs no leaderboard to answer.
    home.myrank.score = 300;
    home.myrank.ranking = 0;
    home.changePingMu("rank");
    EXPECT_TRUE(home.switching());
    seconds(4.0f);
    EXPECT_FALSE(home.switching());
    // Places count from zero inside and from one on the screen, so ranking 0 is shown as 1.
    EXPECT_EQ(home.PlayerInfoText->text(), "名字：学员\n最高分:300\n当前名次：1");
    EXPECT_EQ(home.robotText->text(), "世界排行榜");
}

TEST_F(HomeScreenTest, KeysWalkTheSideButtonsAndPressTheMarkedOne) {
    profile("键盘");
    NewMainMenuView& home = openHome();
    // Tab brings up the mark on the side buttons. Down then moves it to the sign-in, and Enter
    // presses whatever is marked.
    InputInjector::tapKey(Key::Tab);
    frames(1);
    EXPECT_TRUE(home.viewButtonDi->activeSelf());
    InputInjector::tapKey(Key::Down);  // the sign-in
    frames(1);
    InputInjector::tapKey(Key::Enter);
    frames(1);
    ASSERT_TRUE(home.qiandaoView->activeSelf());
    // With the sign-in dialog open, Escape closes that dialog.
    InputInjector::tapKey(Key::Escape);
    frames(1);
    EXPECT_FALSE(home.qiandaoView->activeSelf());
}

TEST_F(HomeScreenTest, TheHangarOpensOnTheCarouselAndItsSubButtonsSwitchBetweenItsViews) {
    profile("机库");
    NewMainMenuView& home = openHome();
    ASSERT_TRUE(home.jiKuButton->entity().activeInHierarchy()) << "beside the start button";
    EXPECT_FALSE(home.jiKuButtonPanel->activeInHierarchy());
    // Press and release are sent without a frame between them; the loop below runs the frame that
    // handles both.
    auto pad = [this](int button) {
        InputInjector::gamepadButton(button, true);
        InputInjector::gamepadButton(button, false);
    };
    struct Step {
        const char* how;
        std::function<void()> act;
        const char* view;  // "change", "add" or "desktop" afterwards
    };
    // The steps form a chain, each starting from the view the one before left open, so their order
    // matters. Tab, for example, gives "add" only because the hangar is on "change" at that point.
    const std::vector<Step> steps = {
        {"the hangar button", [&] { press(home.jiKuButton); }, "change"},
        {"its 强化机体", [&] { press(home.addJitiButton); }, "add"},
        {"its 切换机体", [&] { press(home.changeJitiButton); }, "change"},
        {"Tab", [] { InputInjector::tapKey(Key::Tab); }, "add"},
        {"the gamepad's Y", [&] { pad(Input::kPadY); }, "change"},
        {"Esc", [] { InputInjector::tapKey(Key::Escape); }, "desktop"},
        {"C", [] { InputInjector::tapKey(Key::C); }, "change"},
        {"the carousel's way back", [&] { press(home.changePanelClose); }, "desktop"},
        {"M", [] { InputInjector::tapKey(Key::M); }, "add"},
        {"the gamepad's B", [&] { pad(Input::kPadB); }, "desktop"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        s.act();
        frames(1);
        // A single frame after the input the switch must already be under way; the views are
        // compared only after the shutters have opened again.
        EXPECT_TRUE(home.switching()) << "through the shutters";
        seconds(2.4f);
        ASSERT_FALSE(home.switching());
        const std::string v = s.view;
        // The four checks together allow one view at a time: the hangar's button panel goes with
        // either hangar view, the desk icons only with the desktop.
        EXPECT_EQ(home.changePanel->activeInHierarchy(), v == "change");
        EXPECT_EQ(home.addPanel->activeInHierarchy(), v == "add");
        EXPECT_EQ(home.jiKuButtonPanel->activeInHierarchy(), v != "desktop");
        EXPECT_EQ(home.deskIcons->activeInHierarchy(), v == "desktop");
        if (v != "desktop") {
            EXPECT_EQ(home.robotText->text(), v == "change" ? "切换机体" : "强化机体");
        }
    }

    // The start hides the hangar with the start button.
    press(home.startButton);
    EXPECT_FALSE(home.jiKuButton->entity().activeInHierarchy());
    EXPECT_FALSE(home.startButton->entity().activeInHierarchy());
}

TEST_F(HomeScreenTest, StartLeadsIntoARunThroughTheBackgroundLoadAndBack) {
    profile("出发");
    NewMainMenuView& home = openHome();
    ASSERT_TRUE(NewMainMenuView::async);
    press(home.startButton);  // the bar sweeps, then the loadout; its end starts the run
    ASSERT_TRUE(home.backView && home.backView->activeSelf());
    InputInjector::tapKey(Key::Space);  // a second start while the bar sweeps does nothing
    frames(1);
    seconds(0.5f);
    // The bar has reached its full width, and the loadout is up behind it.
    EXPECT_FLOAT_EQ(home.backView->localScale().x, 136.0f);
    ASSERT_TRUE(home.initPanel && home.initPanel->activeSelf());
    // Called directly, in place of picking a card and waiting for its animation.
    home.StartGame();
    // Three frames are enough here because the game scene was already loading in the background
    // while the home screen was open.
    frames(3);
    ASSERT_EQ(SceneManager::activeName(), RunState::kGameScene);
    load(RunState::kHomeScene);
    frames(2);
    EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);
    EXPECT_TRUE(NewMainMenuView::async) << "a new background load for the next run";
}

// Phones and tablets from 4:3 to 21:9: the side column, the start and the hangar, the
// leaderboard and the hangar's views lie on the screen, and the pop-up waits below it.
class HomeScreenShapeTest : public HomeScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(HomeScreenShapeTest, EveryButtonAndPanelFitsAndThePopUpWaitsBelow) {
    // Set before the scene is loaded, so the home screen is laid out for this size from its first
    // frame.
    Screen::setSize(GetParam().first, GetParam().second);
    profile("尺寸");
    NewMainMenuView& home = openHome();
    for (ui::Button* b : home.sideButtons) EXPECT_TRUE(onScreen(b->entity()));
    EXPECT_TRUE(onScreen(home.startButton->entity()));
    EXPECT_TRUE(onScreen(home.jiKuButton->entity()));
    // y grows downwards, so the hidden pop-up must begin at the lower edge or beyond. Half a pixel
    // is allowed for rounding: at a height of 720, 719.5 still passes.
    EXPECT_GE(boxOf(*home.pop).y0, static_cast<float>(Screen::height()) - 0.5f) << "the hidden pop-up shows";
    home.openPop("尺寸", 1.0f);
    // The pop-up is asked to stay for one second: after 0.5 s it must be in view, and the further
    // 1.5 s let it leave before the hangar opens.
    seconds(0.5f);
    EXPECT_TRUE(onScreen(*home.pop));
    seconds(1.5f);

    press(home.jiKuButton);
    seconds(2.4f);
    EXPECT_TRUE(onScreen(*home.changePanel->findChild("框")));
    EXPECT_TRUE(onScreen(*home.jiKuButtonPanel));
    // Tab goes from the carousel to the module view, so both hangar frames are measured in one
    // visit.
    InputInjector::tapKey(Key::Tab);
    seconds(2.5f);
    EXPECT_TRUE(onScreen(*home.addPanel->findChild("框")));
    InputInjector::tapKey(Key::Escape);
    // The desktop has to be back before the leaderboard button is pressed, as press accepts only a
    // button that is active.
    seconds(2.5f);

    press(home.rankingButton);
    seconds(2.5f);
    ASSERT_TRUE(home.rankUI->isOpen());
    EXPECT_TRUE(onScreen(home.rankUI->entity()));
    // The size is global, so it is put back for the tests that follow.
    Screen::reset();
}

// The sizes cover 16:9, 20:9, 19.5:9, about 21:9 and 4:3, in that order.
INSTANTIATE_TEST_SUITE_P(Shapes, HomeScreenShapeTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1600, 720}, std::pair{2340, 1080},
                                           std::pair{2560, 1080}, std::pair{1024, 768}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // two numbers are joined by an x, as in 1280x720.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace sd::test
