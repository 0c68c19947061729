// The in-run pause menu: the run's standing typed when it opens, and its buttons (resume,
// sound, home, layout) in the real game scene.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Ui.h"
#include "game/flow/RunState.h"
#include "game/home/MenuManger.h"
#include "game/hud/UIManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace sd::test {
namespace {

// Drives the pause menu as a player would, by taps in one test and by injected gamepad input in
// the other, and checks the sound flag, the run's held state and the active scene after each
// press. Both tests start a run first, because the menu is reached through the HUD of the live
// scene. The sound setting is static and outlives a scene, so it is put back after each test.
class PauseMenuTest : public HudSceneFixture {
protected:
    // The gamepad test ends with the sound off; without this reset the next test would start
    // muted.
    void TearDown() override {
        MenuManger::isMusic = true;
        Audio::setMasterVolume(1.0f);
        HudSceneFixture::TearDown();
    }
    UIManger& ui() { return *UIManger::instance; }
    MenuManger& menu() { return *ui().stopView->getComponent<MenuManger>(); }
    // The caption is read from the button's first child, which must carry a Text.
    std::string label(ui::Button* b) { return b->entity().child(0)->getComponent<ui::Text>()->text(); }
};

TEST_F(PauseMenuTest, StandingSoundResumeAndHome) {
    startRun();
    // Both numbers are set before the menu opens, since the standing is typed at that moment;
    // sector 3 is shown padded as 03.
    EnemyMaveManger::instance->nowMaveLV = 3;
    EnemyMaveManger::instance->zongKillEnemyNum = 12;
    ui().showStopView();
    seconds(2.0f);
    EXPECT_EQ(menu().showText->text(), "到达星区：03\n击杀敌人：12");
    EXPECT_TRUE(RunState::held());

    // The caption names what a press will do, not the present state: it reads OFF while the sound
    // is on.
    EXPECT_EQ(label(menu().button2), "音效：OFF");
    tap(menu().button2->entity());
    EXPECT_FALSE(MenuManger::isMusic);
    EXPECT_EQ(Audio::masterVolume(), 0.0f) << "the game is really silent";
    EXPECT_EQ(label(menu().button2), "音效：ON");
    tap(menu().button2->entity());
    EXPECT_TRUE(MenuManger::isMusic);
    EXPECT_GT(Audio::masterVolume(), 0.0f);

    tap(menu().button1->entity());
    // The run is released by the tap itself, whereas the view is given 1.2 s to close.
    EXPECT_FALSE(RunState::held());
    seconds(1.2f);
    EXPECT_FALSE(ui().stopView->activeSelf());

    ui().showStopView();
    seconds(0.5f);
    tap(menu().button3->entity());
    EXPECT_FALSE(ui().stopView->activeSelf());
    EXPECT_TRUE(menu().di->activeSelf());
    seconds(0.9f);
    EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);
}

TEST_F(PauseMenuTest, TheGamepadWalksTheFourButtonsAndPressesWithA) {
    startRun();
    // The frame after the release lets the next call count as a new press.
    auto pad = [this](int button) {
        InputInjector::gamepadButton(button, true);
        frames(1);
        InputInjector::gamepadButton(button, false);
        frames(1);
    };
    auto push = [this](Vec2 stick) {
        InputInjector::gamepadStick(stick);
        frames(1);
        InputInjector::gamepadStick({});
        frames(1);
    };
    pad(Input::kPadStart);
    ASSERT_TRUE(ui().isStopView);
    EXPECT_EQ(menu().focused(), 0) << "继续游戏 first";
    // Right to the sound, down to the layout, left to home, up back to the start; held, the
    // stick steps once.
    const std::pair<Vec2, int> walk[] = {{{1, 0}, 1}, {{0, -1}, 3}, {{-1, 0}, 2}, {{0, 1}, 0}, {{1, 0}, 1}};
    // The indices form two rows, 0 and 1 above 2 and 3. The walk ends on 1, where the held push
    // below starts.
    for (const auto& [stick, at] : walk) {
        push(stick);
        EXPECT_EQ(menu().focused(), at) << stick.x << "," << stick.y;
    }
    InputInjector::gamepadStick({1, 0});
    frames(5);
    InputInjector::gamepadStick({});
    frames(1);
    // Right from 1 wraps to 0 in the same row; a second step would have returned to 1.
    EXPECT_EQ(menu().focused(), 0) << "one step for one push";
    push({1, 0});
    EXPECT_EQ(menu().focused(), 1);
    auto* marker = ui::RectTransform::of(*menu().focusMarker);
    EXPECT_EQ(marker->anchoredPosition(), ui::RectTransform::of(menu().button2->entity())->anchoredPosition());
    pad(Input::kPadA);
    EXPECT_FALSE(MenuManger::isMusic);
    EXPECT_TRUE(ui().isStopView) << "A pressed the sound button, not the resume";

    // Closed with Back and opened again: the highlight is back on 继续游戏, and A resumes.
    pad(Input::kPadBack);
    seconds(1.2f);
    ASSERT_FALSE(ui().isStopView);
    pad(Input::kPadStart);
    ASSERT_TRUE(ui().isStopView);
    EXPECT_EQ(menu().focused(), 0);
    pad(Input::kPadA);
    // No wait is needed here: the flag drops with the press, before any closing time has passed.
    EXPECT_FALSE(ui().isStopView);
    EXPECT_FALSE(RunState::held());
}

}  // namespace
}  // namespace sd::test
