// The logo splash on the home scene and the story opening over the tutorial run, played in the
// real scenes through the simulated clock: a first start goes from the splash to the tutorial
// after 2.2 s without showing the home screen, a later start shows the home screen after
// 2.8 s, any press skips either, and the splash plays once per launch.
#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/extras/LogoAnim.h"
#include "game/extras/OpenScene.h"
#include "game/flow/GameSance.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/hud/UIManger.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "tests/game_support/GameSceneFixture.h"

namespace sd::test {
namespace {

// Plays the home and game scenes on simulated time, with a saved profile and injected presses, and
// checks what is on show at chosen moments. openHome saves the profile and loads the home scene;
// from there either the splash runs out or a press ends it, and isEndHelp decides whether the home
// screen or the game scene follows. The tests share state that outlives a scene: isLogo,
// OpenScene::playNext and the saved profile. It has to be set before the home scene loads, so each
// replay inside a test resets isLogo first.
class LogoOpeningTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SaveSystem::Instance().isLogo = false;  // a fresh launch
        OpenScene::playNext = false;
    }
    void TearDown() override {
        // The flag is static, so a test that stops between the splash and the game scene would
        // hand it on to the next test.
        OpenScene::playNext = false;
        GameSceneFixture::TearDown();
    }
    // The reference belongs to the home scene just loaded; after another load, read
    // NewMainMenuView::instance again.
    NewMainMenuView& openHome(bool tutorialDone) {
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = tutorialDone;
        g.playerName = "一一四";
        SaveSystem::Instance().Save_Game_Data(g);
        load(RunState::kHomeScene);
        frames(1);
        return *NewMainMenuView::instance;
    }
    static LogoAnim* logo(NewMainMenuView& home) {
        return home.logoPanel ? home.logoPanel->getComponent<LogoAnim>() : nullptr;
    }
    // The true argument makes the search cover inactive entities too, so a hidden opening is found
    // and can be told from a missing one. Null only when there is no active scene or no such
    // component.
    static OpenScene* opening() {
        Scene* s = SceneManager::active();
        return s ? s->findComponent<OpenScene>(true) : nullptr;
    }
};

TEST_F(LogoOpeningTest, ALaterStartShowsTheHomeScreenAfterTwoPointEightSeconds) {
    NewMainMenuView& home = openHome(true);
    ASSERT_NE(logo(home), nullptr);
    EXPECT_TRUE(home.logoPanel->activeSelf());
    // 2.7 s falls just short of the 2.8 s splash and the next 0.2 s reaches 2.9 s, so the two
    // checks bracket its end without hanging on an exact frame.
    seconds(2.7f);
    EXPECT_TRUE(home.logoPanel->activeSelf());
    EXPECT_EQ(home.PostionInfoText->text(), "") << "the home texts wait for the splash";
    seconds(0.2f);
    EXPECT_FALSE(home.logoPanel->activeSelf());
    seconds(1.0f);
    EXPECT_NE(home.PostionInfoText->text().find("月球空间站"), std::string::npos);
    EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);

    // Once per launch: the next home screen opens at once.
    load(RunState::kHomeScene);
    frames(1);
    EXPECT_FALSE(NewMainMenuView::instance->logoPanel->activeSelf());
}

TEST_F(LogoOpeningTest, AFirstStartLoadsTheTutorialAfterTwoPointTwoSecondsWithTheOpening) {
    NewMainMenuView& home = openHome(false);
    // 2.1 s and then 2.3 s bracket the 2.2 s change of scene in the same way.
    seconds(2.1f);
    EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);
    EXPECT_EQ(home.PostionInfoText->text(), "");
    seconds(0.2f);
    frames(3);  // the background load is let in
    ASSERT_EQ(SceneManager::activeName(), RunState::kGameScene);
    OpenScene* open = opening();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->entity().activeInHierarchy());
    // The request is used up by now; left set, it would play the opening again in the next game
    // scene.
    EXPECT_FALSE(OpenScene::playNext);

    // The typed intro, through the simulated clock from the opening's first frame.
    seconds(4.5f);
    EXPECT_EQ(open->oneText->text(), "号，任务失败....._\nStart开始激活..._\n114号_");
    const std::string digits = open->randText->text();
    ASSERT_EQ(digits.size(), 3u);
    // The digits flicker at random, so only their count and their range, 1 to 5, can be checked.
    for (char d : digits) EXPECT_TRUE(d >= '1' && d <= '5') << digits;
    seconds(1.5f);
    EXPECT_EQ(open->twoText->text(), "_C:/time:");
    seconds(0.85f);
    EXPECT_EQ(open->threeText->text(), "20:00:00");  // the fixture's local clock
    EXPECT_TRUE(open->randEnd);
    const std::string frozen = open->randText->text();
    seconds(1.2f);
    EXPECT_EQ(open->fourText->text(), "C;/System.open();");
    EXPECT_EQ(open->randText->text(), frozen) << "the flicker stopped";
    EXPECT_TRUE(open->entity().activeInHierarchy());
    // The waits add up to 4.5 + 1.5 + 0.85 + 1.2 + 1.1 = 9.15 s, by which time the opening has
    // ended by itself.
    seconds(1.1f);
    EXPECT_TRUE(open->ended());
    EXPECT_FALSE(open->entity().activeInHierarchy());
    ASSERT_TRUE(UIManger::instance && UIManger::instance->layoutPanel);
    EXPECT_TRUE(UIManger::instance->layoutPanel->activeInHierarchy()) << "the tutorial begins";
}

TEST_F(LogoOpeningTest, AnyPressSkipsTheSplashAndTheOpeningWithoutPressingWhatIsUnder) {
    struct Press {
        const char* name;
        void (*send)();
    };
    const Press presses[] = {
        {"Enter", [] { InputInjector::tapKey(Key::Enter); }},
        {"tap",
         [] {
             InputInjector::tap(1, {640, 600});
         }},
        {"pad A",
         [] {
             InputInjector::gamepadButton(0, true);
             InputInjector::gamepadButton(0, false);
         }},
    };
    for (const Press& p : presses) {
        // The round before has already played the splash. Without this reset the next home screen
        // would open without one, and the check for a hidden panel would pass with nothing
        // skipped.
        SaveSystem::Instance().isLogo = false;
        NewMainMenuView& home = openHome(true);
        seconds(0.5f);
        p.send();
        frames(2);
        EXPECT_FALSE(home.logoPanel->activeSelf()) << p.name;
        EXPECT_FALSE(home.initPanel && home.initPanel->activeSelf())
            << p.name << ": no run started";
        // A scene loaded in the background arrives some frames later, so a run started by mistake
        // would show only now.
        frames(2);
        EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene) << p.name;
    }

    // A first start: the press goes straight to the tutorial, and a press skips its opening.
    SaveSystem::Instance().isLogo = false;
    openHome(false);
    // Far short of 2.2 s, so reaching the game scene five frames later can only be the key's
    // doing.
    seconds(0.3f);
    InputInjector::tapKey(Key::Space);
    frames(5);
    ASSERT_EQ(SceneManager::activeName(), RunState::kGameScene);
    OpenScene* open = opening();
    ASSERT_NE(open, nullptr);
    frames(2);
    InputInjector::tap(1, {640, 360});
    frames(1);
    EXPECT_TRUE(open->ended());
    EXPECT_FALSE(open->entity().activeInHierarchy());
}

TEST_F(LogoOpeningTest, ASkippedOpeningEndsWhereAWatchedOneDoes) {
    // The defaults for opening and layoutPanel are the opposite of what the test expects, so a
    // play that returns early fails the checks on the watched run.
    struct End {
        bool opening = true;        // the opening still shown
        bool glitch = true;         // its glitch still on
        bool layoutPanel = false;   // the tutorial's first panel up, nothing under it pressed
        GameSance sance = GameSance::SkySpace;
        bool isEndHelp = true;      // the saved profile
        std::string playerName;
    };
    auto play = [this](bool skip) {
        SaveSystem::Instance().isLogo = false;
        openHome(false);
        seconds(2.3f);
        frames(3);
        End end;
        EXPECT_EQ(SceneManager::activeName(), RunState::kGameScene);
        OpenScene* open = opening();
        if (!open) {
            // ASSERT_NE returns without a value and cannot be used in a lambda that returns an
            // End, hence the recorded failure and the explicit return.
            ADD_FAILURE() << "no opening";
            return end;
        }
        if (skip) {
            frames(2);
            // Right over the layout panel's confirm key, under the opening.
            const auto c = ui::RectTransform::of(UIManger::instance->layoutFinishButton->entity())->worldCorners();
            // Corners 0 and 2 are opposite each other, so half their sum is the centre: (600, 300)
            // and (700, 340) give (650, 320).
            InputInjector::tap(1, (c[0] + c[2]) * 0.5f);
            frames(2);
        } else {
            // Just over the 9.15 s that the opening takes when nobody presses anything.
            seconds(9.2f);
        }
        end.opening = open->entity().activeInHierarchy();
        end.glitch = open->glitch && open->glitch->activeSelf();
        end.layoutPanel = UIManger::instance && UIManger::instance->layoutPanel->activeInHierarchy();
        end.sance = RunState::current()->nowGameSance;
        // Drops the profile held in memory before loading, so the two values below come from the
        // save and not from what the run left behind.
        GameData::resetShared();
        SaveSystem::Instance().Load_Game_Data();
        end.isEndHelp = GameData::Instance().isEndHelp;
        end.playerName = GameData::Instance().playerName;
        return end;
    };
    const End watched = play(false);
    const End skipped = play(true);
    EXPECT_FALSE(watched.opening);
    EXPECT_TRUE(watched.layoutPanel);
    // The skipped run is compared with the watched one, not with fixed values, so both endings may
    // change as long as they change together.
    EXPECT_EQ(skipped.opening, watched.opening);
    EXPECT_EQ(skipped.glitch, watched.glitch);
    EXPECT_EQ(skipped.layoutPanel, watched.layoutPanel);
    EXPECT_EQ(skipped.sance, watched.sance);
    EXPECT_EQ(skipped.isEndHelp, watched.isEndHelp);
    EXPECT_EQ(skipped.playerName, watched.playerName);
}

TEST_F(LogoOpeningTest, ATutorialStartedFromTheHomeScreenHasNoOpening) {
    // The splash counts as played, so the game scene is reached by startRun alone and nothing asks
    // for the opening.
    SaveSystem::Instance().isLogo = true;
    NewMainMenuView& home = openHome(false);
    home.startRun();
    frames(3);
    ASSERT_EQ(SceneManager::activeName(), RunState::kGameScene);
    OpenScene* open = opening();
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->entity().activeInHierarchy());
}

TEST_F(LogoOpeningTest, TheClockLineAndTheTestLines) {
    // Hour, minute and second are the fourth to sixth values, each padded to two digits: 9, 5, 7
    // gives 09:05:07.
    EXPECT_EQ(OpenScene::clockLine({2026, 1, 2, 9, 5, 7, 5}), "09:05:07");
    EXPECT_EQ(OpenScene::clockLine({2026, 1, 2, 23, 59, 0, 5}), "23:59:00");
    const int repeats[10] = {1, 2, 3, 4, 5, 6, 7, 7, 8, 16};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(OpenScene::testLine(i).size(), OpenScene::testLine(0).size() * repeats[i]) << i;
}

}  // namespace
}  // namespace sd::test
