// The keyboard on the HUD's panels, as desktop players expect: Enter or Space confirms the
// shown panel's main button (the layout panel, the death panel); Esc (the gamepad's Start or
// Back) opens and closes the pause view wherever the menu button is shown (closing the layout
// panel first when it is open over the pause); L or the gamepad's Y is the restriction
// device's button.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/RunEvents.h"
#include "game/flow/RunState.h"
#include "game/hud/UIManger.h"
#include "game/ship/PlayerManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

using sd::InputInjector;
using sd::Key;

class HudKeysTest : public sd::test::HudSceneFixture {
protected:
    UIManger& ui() { return *UIManger::instance; }
};

TEST_F(HudKeysTest, EnterOrSpaceConfirmsTheLayoutPanel) {
    for (Key key : {Key::Enter, Key::Space}) {
        SCOPED_TRACE(key == Key::Enter ? "Enter" : "Space");
        writeProfile(false);  // a first run: the layout panel comes first
        load("SampleScene");
        frames(2);
        ASSERT_TRUE(ui().layoutPanel->activeSelf());
        ASSERT_TRUE(GameManger::instance->isStopGame);
        InputInjector::tapKey(key);
        frames(2);
        EXPECT_FALSE(ui().layoutPanel->activeSelf());
        EXPECT_FALSE(GameManger::instance->isStopGame) << "the tutorial starts";
    }
}

TEST_F(HudKeysTest, SpaceConfirmsTheDeathPanel) {
    startRun();
    PlayerManger::instance->HP = 0;
    PlayerManger::instance->redureHP(1);
    seconds(1.5f);  // the jam, then the panel
    InputInjector::tapKey(Key::Space);
    frames(3);
    EXPECT_EQ(sd::SceneManager::activeName(), "新主界面");
}

TEST_F(HudKeysTest, LOrTheGamepadsYPressesTheRestrictionDeviceOnceItIsCharged) {
    struct Press {
        const char* name;
        std::function<void()> down, up;
    };
    const Press presses[] = {
        {"L", [] { InputInjector::keyDown(Key::L); }, [] { InputInjector::keyUp(Key::L); }},
        {"gamepad Y", [] { InputInjector::gamepadButton(3, true); }, [] { InputInjector::gamepadButton(3, false); }},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        // The tutorial's page holds the run until the device is pressed.
        writeProfile(false);
        load("SampleScene");
        frames(2);
        InputInjector::tapKey(Key::Enter);  // the layout panel
        frames(2);
        ui().showHanleUI();
        GameManger::instance->stopGame();
        // Not charged yet: the press does nothing.
        ui().hideXianzhiButton();
        ui().showHelpJiaocheng();
        p.down();
        frames(1);
        p.up();
        frames(1);
        EXPECT_FALSE(ui().isXianzhi);
        EXPECT_TRUE(ui().helpSance->activeSelf());
        // Charged: the press is the button's.
        ui().showXianzhiButton();
        p.down();
        frames(1);
        p.up();
        frames(1);
        EXPECT_TRUE(ui().isXianzhi);
        EXPECT_FALSE(ui().helpSance->activeSelf());
        seconds(2.0f);
        EXPECT_FALSE(GameManger::instance->isStopGame) << "the tutorial goes on";
    }
}

TEST_F(HudKeysTest, EscOrTheGamepadsStartOrBackOpensAndClosesThePauseWhereTheMenuButtonIsShown) {
    struct Press {
        const char* name;
        std::function<void()> tap;
    };
    auto pad = [](int button) {
        return [button] {
            InputInjector::gamepadButton(button, true);
            InputInjector::gamepadButton(button, false);
        };
    };
    const Press presses[] = {
        {"Esc", [] { InputInjector::tapKey(Key::Escape); }},
        {"gamepad Start", pad(sd::Input::kPadStart)},
        {"gamepad Back", pad(sd::Input::kPadBack)},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        startRun();
        ASSERT_FALSE(ui().isStopView);
        p.tap();
        frames(1);
        EXPECT_TRUE(ui().isStopView);
        EXPECT_TRUE(GameManger::instance->isStopGame);
        p.tap();
        frames(1);
        EXPECT_FALSE(ui().isStopView);
        EXPECT_FALSE(GameManger::instance->isStopGame);

        // Under the layout panel the menu button is hidden, and so is the pause.
        writeProfile(false);
        load("SampleScene");
        frames(2);
        p.tap();
        frames(1);
        EXPECT_FALSE(ui().isStopView);
    }
}

TEST_F(HudKeysTest, EscClosesTheLayoutPanelOverThePauseFirstAndNeverReopensThePause) {
    startRun();
    InputInjector::tapKey(Key::Escape);
    frames(1);
    ASSERT_TRUE(ui().isStopView);
    // The pause menu's layout button (L on the keyboard) opens the layout panel over it.
    InputInjector::tapKey(Key::L);
    frames(1);
    ASSERT_TRUE(ui().layoutPanel->activeInHierarchy());
    InputInjector::tapKey(Key::Escape);
    frames(2);
    EXPECT_FALSE(ui().layoutPanel->activeInHierarchy());
    EXPECT_TRUE(ui().isStopView) << "only the layout panel closed";
    EXPECT_TRUE(GameManger::instance->isStopGame);
    // Esc again closes the pause, and nothing opens it again in the frames after.
    InputInjector::tapKey(Key::Escape);
    frames(30);
    EXPECT_FALSE(ui().isStopView);
    EXPECT_FALSE(GameManger::instance->isStopGame);
    // Enter resumes too, once.
    InputInjector::tapKey(Key::Escape);
    frames(1);
    ASSERT_TRUE(ui().isStopView);
    InputInjector::tapKey(Key::Enter);
    frames(30);
    EXPECT_FALSE(ui().isStopView);
    EXPECT_FALSE(GameManger::instance->isStopGame);
}

TEST_F(HudKeysTest, TheLayoutPanelOpenedFromThePauseInTheTutorialOnlyCloses) {
    writeProfile(false);
    load("SampleScene");
    frames(2);
    int starts = 0;
    auto counting = RunState::events().subscribe<LayoutConfirmed>(
        RunListener::Tests, [&starts](const LayoutConfirmed&) { ++starts; });
    InputInjector::tapKey(Key::Enter);  // the first run's layout panel: the tutorial starts
    frames(2);
    ASSERT_FALSE(GameManger::instance->isStopGame);
    ASSERT_EQ(starts, 1);
    for (Key close : {Key::Enter, Key::Escape}) {
        SCOPED_TRACE(close == Key::Enter ? "Enter" : "Esc");
        InputInjector::tapKey(Key::Escape);
        frames(1);
        InputInjector::tapKey(Key::L);
        frames(1);
        ASSERT_TRUE(ui().layoutPanel->activeInHierarchy());
        InputInjector::tapKey(close);
        frames(2);
        EXPECT_FALSE(ui().layoutPanel->activeInHierarchy());
        EXPECT_TRUE(ui().isStopView);
        EXPECT_TRUE(GameManger::instance->isStopGame) << "the pause still holds the run";
        EXPECT_EQ(starts, 1) << "the tutorial (and the ship's terminal) must not start again";
        InputInjector::tapKey(Key::Escape);
        frames(2);
        EXPECT_FALSE(GameManger::instance->isStopGame);
    }
}

}  // namespace
