// The keyboard on the HUD's panels, as desktop players expect: Enter or Space confirms the
// shown panel's main button (the layout panel, the death panel); Esc opens and closes the
// pause view wherever the menu button is shown.
#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "engine/scene/SceneManager.h"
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

TEST_F(HudKeysTest, EscOpensAndClosesThePauseWhereTheMenuButtonIsShown) {
    startRun();
    ASSERT_FALSE(ui().isStopView);
    InputInjector::tapKey(Key::Escape);
    frames(1);
    EXPECT_TRUE(ui().isStopView);
    EXPECT_TRUE(GameManger::instance->isStopGame);
    InputInjector::tapKey(Key::Escape);
    frames(1);
    EXPECT_FALSE(ui().isStopView);
    EXPECT_FALSE(GameManger::instance->isStopGame);

    // Under the layout panel the menu button is hidden, and so is the pause.
    writeProfile(false);
    load("SampleScene");
    frames(2);
    InputInjector::tapKey(Key::Escape);
    frames(1);
    EXPECT_FALSE(ui().isStopView);
}

}  // namespace
