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
#include "game/narrative/Lable.h"
#include "game/ship/PlayerManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box boxOf(const sd::Entity& e) {
    const auto c = sd::ui::RectTransform::of(e)->worldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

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
    void expectOnScreen(const sd::Entity& e) {
        const Box b = boxOf(e);
        EXPECT_GE(b.x0, -0.5f) << e.name() << " at " << tag();
        EXPECT_GE(b.y0, -0.5f) << e.name() << " at " << tag();
        EXPECT_LE(b.x1, sd::Screen::width() + 0.5f) << e.name() << " at " << tag();
        EXPECT_LE(b.y1, sd::Screen::height() + 0.5f) << e.name() << " at " << tag();
    }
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

INSTANTIATE_TEST_SUITE_P(Screens, RobotLookTest,
                         ::testing::Values(ScreenShape{2340, 1080}, ScreenShape{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
