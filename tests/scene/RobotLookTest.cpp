// The robot on the phone's 2340 x 1080 screen and on 1280 x 720: it talks in a fight, over the
// level-up cards and during a scan, and its bubble, tip strip, docking bar and sign stay on the
// screen and clear of the touch controls. Each case draws the screen to
// <build>/robot_*.png for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animator/Animator.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/Lable.h"
#include "game/narrative/TermailButton.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/KillSystemManger.h"
#include "tests/game_support/ScreenBox.h"
#include "tests/scene/HudTestKit.h"

namespace {

using Box = sd::test::ScreenBox;
using sd::test::boxOf;

struct ScreenShape {
    int width, height;
};

class RobotLookTest : public sd::test::HudSceneFixture,
                      public ::testing::WithParamInterface<ScreenShape> {
protected:
    std::string tag() const {
        return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    }
    AiRobot& robot() { return *AiRobot::instance; }
    void expectOnScreen(const sd::Entity& e) { EXPECT_TRUE(sd::test::onScreen(e)) << tag(); }
    void expectClearOfControls(const sd::Entity& e) {
        UIManger& ui = *UIManger::instance;
        for (const sd::Entity* c : {ui.fixedJoystick, &ui.attButton->entity(),
                                    &ui.missButton->entity(), &ui.xianzhiButton->entity()})
            EXPECT_FALSE(boxOf(e).overlaps(boxOf(*c))) << e.name() << " / " << c->name() << " at "
                                                       << tag();
    }
    /// Screen pixels of one character of the robot's line.
    float glyphHeight() {
        const Box b = boxOf(robot().text->entity());
        const float scale = (b.y1 - b.y0) / sd::ui::RectTransform::of(robot().text->entity())->size().y;
        return robot().text->fontSize() * scale;
    }
};

TEST_P(RobotLookTest, TheRobotTalksInAFightAtALevelUpAndDuringAScan) {
    sd::Screen::setSize(GetParam().width, GetParam().height);
    startQuietRun();
    seconds(8.0f);  // the opening chat is over
    GameManger::instance->continceGame();
    PlayerManger& ship = *PlayerManger::instance;
    ship.HP = ship.maxHP = 500;  // the pictures are of the robot, not of a lost fight
    const sd::Vec3 at = ship.entity().position();
    for (sd::Vec3 off : {sd::Vec3{-4, 3, 0}, sd::Vec3{5, 2, 0}, sd::Vec3{2, -4, 0}})
        PoolManger::Release(PoolType::emeny, at + off);

    // A fight: chatter after a kill, the longest piece typed out.
    robot().randomChats = {"有时候我也会想，我们到底是在宇宙中呢，还是在大海中呢", "-"};
    robot().GameRandomChat();
    seconds(0.95f);
    ASSERT_FALSE(robot().text->text().empty());
    EXPECT_GE(glyphHeight(), 18.0f * sd::Screen::height() / 1080.0f) << tag();
    expectOnScreen(robot().bubble->entity());
    expectOnScreen(robot().entity());
    expectClearOfControls(robot().bubble->entity());
    expectClearOfControls(robot().entity());
    shoot("robot_fight_" + tag());

    // A level-up: the cards are up and the robot talks over them; then the tip strip after
    // the install.
    GameManger::instance->stopGame();
    seconds(4.0f);
    UIManger::instance->showBufView();
    robot().Chat({ChatStr("现在你可以选择一个技能", 1.5f, 1.0f), ChatStr("进行提升", 0.78f, 1.0f)});
    seconds(1.8f);
    EXPECT_EQ(robot().text->text(), "现在你可以选择一个技能");
    shoot("robot_levelup_" + tag());
    tap(*UIManger::instance->buffCard1);
    seconds(2.05f);
    EXPECT_EQ(robot().tipText->text(), "技能安装成功");
    EXPECT_FALSE(GameManger::instance->isDead);
    expectOnScreen(robot().tipImage->entity());
    expectClearOfControls(robot().tipImage->entity());
    shoot("robot_tip_" + tag());

    // A scan: the robot reports it, collects (the sign comes in) and talks meanwhile.
    GameManger::instance->stopGame();
    seconds(3.0f);
    robot().StartScan();
    sd::Entity* point = PoolManger::Release(PoolType::SignalPoint, at + sd::Vec3{4, 3, 0});
    ASSERT_NE(point, nullptr);
    Lable::StartAll(*sd::SceneManager::active());
    seconds(1.4f);
    shoot("robot_scan_" + tag());
    robot().PickUpSingal();
    seconds(3.6f);
    EXPECT_NEAR(robot().acceptSignal->entity().localScale().x, 1.66f, 0.05f);
    expectOnScreen(robot().acceptSignal->entity());
    expectClearOfControls(robot().acceptSignal->entity());
    shoot("robot_collect_" + tag());

    // Docking: the bar over the tip strip.
    seconds(4.0f);
    GameManger::instance->insertSpaceStaion = true;
    robot().InsertSpaceStation();
    seconds(3.2f);
    ASSERT_TRUE(robot().insertProgressBar->entity().activeSelf());
    expectOnScreen(robot().insertProgressBar->entity());
    expectClearOfControls(robot().insertProgressBar->entity());
    shoot("robot_docking_" + tag());
}

TEST_P(RobotLookTest, TheTutorialBoardsStandClearOfTheRobotAndTheControls) {
    sd::Screen::setSize(GetParam().width, GetParam().height);
    writeProfile(false);
    load("SampleScene");
    frames(2);
    tap(UIManger::instance->layoutFinishButton->entity());  // the boards go up, the terminal boots
    frames(1);
    // Read beside the terminal: whole on the screen before the ship flies in as after.
    auto expectBoardsOnScreen = [&](const char* when) {
        for (sd::Entity* board : {GameManger::instance->HelpPanel1, GameManger::instance->HelpPanel2}) {
            const sd::Entity* back = nullptr;
            for (const sd::Entity* part : board->descendants(true))
                if (part->name() == "底") back = part;
            ASSERT_NE(back, nullptr) << board->name();
            const Box seen = sd::test::seenBoxOf(*back);
            EXPECT_TRUE(seen.x0 >= 0 && seen.y0 >= 0 && seen.x1 <= sd::Screen::width() &&
                        seen.y1 <= sd::Screen::height())
                << board->name() << " leaves the screen " << when << " at " << tag() << ": x " << seen.x0
                << ".." << seen.x1 << ", y " << seen.y0 << ".." << seen.y1;
        }
    };
    expectBoardsOnScreen("while the terminal boots");
    // The terminal's start (its pages are the terminal's tests): the ship flies in.
    TermailButton* start = nullptr;
    for (TermailButton* b : sd::SceneManager::active()->findComponents<TermailButton>(true))
        if (b->buttonType == ButtonType::Start && b->buttonNo != ButtonNo::Ct4) start = b;
    ASSERT_NE(start, nullptr);
    ConsoleManger::instance->startPressed(*start);
    seconds(2.5f);
    UIManger& ui = *UIManger::instance;
    ASSERT_TRUE(ui.handleShown);
    for (sd::Entity* board : {GameManger::instance->HelpPanel1, GameManger::instance->HelpPanel2}) {
        ASSERT_TRUE(board->activeInHierarchy());
        for (sd::Entity* part : board->descendants(true)) {
            if (part->name() != "标题" && part->name() != "底") continue;
            const Box seen = sd::test::seenBoxOf(*part);
            for (const sd::Entity* c : {ui.fixedJoystick, &ui.attButton->entity(), &ui.missButton->entity(),
                                        &ui.xianzhiButton->entity(), &ui.att_dianshe_button->entity(),
                                        &KillSystemManger::instance->killText->entity()})
                EXPECT_FALSE(seen.overlaps(boxOf(*c))) << board->name() << " / " << c->name() << " at " << tag();
        }
    }
    expectBoardsOnScreen("once the ship is in");
    shoot("robot_tutorial_boards_" + tag());
}

INSTANTIATE_TEST_SUITE_P(Screens, RobotLookTest,
                         ::testing::Values(ScreenShape{2340, 1080}, ScreenShape{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
