// A new pilot's tutorial run played headless through the inputs a player has (taps on the
// screen, typed text, held keys), from a fresh profile: the layout panel, the terminal's boot,
// the name, the briefing and a data file, the start and the fly-in, then the tutorial's corridor
// with its first enemies. Each step is drawn to <build>/tutorial_*.png for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/bot/PilotBot.h"
#include "game/exploration/JumpSystem.h"
#include "game/exploration/SpaceMan.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/RunState.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/TermailButton.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/run/GameManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
#include "tests/game_support/ScreenBox.h"
#include "tests/scene/HudTestKit.h"

namespace {

using sd::Entity;
using sd::InputInjector;
using sd::Key;

class TutorialRunTest : public sd::test::HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        sd::Settings s = sd::Settings::current();
        saved_ = s;
        s.boardUrl = "http://127.0.0.1:1";  // offline: nothing listens there
        sd::Settings::install(s);
    }
    void TearDown() override {
        InputInjector::keyUp(Key::W);
        InputInjector::keyUp(Key::J);
        for (Key k : {Key::A, Key::S, Key::D}) InputInjector::keyUp(k);
        sd::Settings::install(saved_);
        HudSceneFixture::TearDown();
    }
    ConsoleManger& console() { return *ConsoleManger::instance; }
    Entity& terminalButton(const std::string& name) {
        for (Entity* d : console().entity().descendants(true))
            if (d->name() == name) return *d;
        throw std::runtime_error(name);
    }
    void hold(Key k, float s) {
        InputInjector::keyDown(k);
        seconds(s);
        InputInjector::keyUp(k);
        frames(1);
    }
    // Steers the ship (or the astronaut, `mover`) at a target with the arrow keys, a tenth of a
    // second at a time, until it is within reach, done() holds or the time is up.
    void flyTo(const Entity& target, float within, float maxSeconds, const std::function<bool()>& done,
               const Entity* mover = nullptr) {
        const Entity& ship = mover ? *mover : PlayerManger::instance->entity();
        const sd::Scene* scene = sd::SceneManager::active();
        for (float t = 0; t < maxSeconds && !done(); t += 0.1f) {
            if (sd::SceneManager::active() != scene) throw std::runtime_error("the game scene ended on the way");
            const sd::Vec3 d = target.position() - ship.position();
            if (std::fabs(d.x) < within && std::fabs(d.y) < within) break;
            const Key keys[] = {d.y > within ? Key::W : Key::Unknown, d.y < -within ? Key::S : Key::Unknown,
                                d.x > within ? Key::D : Key::Unknown, d.x < -within ? Key::A : Key::Unknown};
            for (Key k : keys)
                if (k != Key::Unknown) InputInjector::keyDown(k);
            seconds(0.1f);
            for (Key k : keys)
                if (k != Key::Unknown) InputInjector::keyUp(k);
        }
        frames(1);
    }
    sd::Settings saved_;
};

TEST_F(TutorialRunTest, ANewPilotIsTakenFromTheTerminalIntoTheTutorial) {
    writeProfile(false);
    load("SampleScene");
    frames(2);
    UIManger& ui = *UIManger::instance;
    ASSERT_TRUE(ui.layoutPanel->activeSelf());
    shoot("tutorial_01_layout");

    // The layout is confirmed: the terminal boots and asks the name.
    tap(ui.layoutFinishButton->entity());
    seconds(8.3f);
    ASSERT_TRUE(console().inputName->isFocused());
    EXPECT_TRUE(GameData::Instance().playerName.empty());
    shoot("tutorial_02_boot");

    InputInjector::typeText("新人");
    frames(1);
    InputInjector::tapKey(Key::Enter);
    frames(1);
    ASSERT_TRUE(framesUntil([this] { return !console().registering(); }));  // the answer
    frames(1);
    EXPECT_EQ(GameData::Instance().playerName, "新人");
    seconds(7.0f);
    EXPECT_TRUE(console().terminalButton->activeSelf());
    shoot("tutorial_03_briefing");

    // A data file read with two taps, then the rules, which bring the start button.
    tap(terminalButton("Ct2"));
    tap(terminalButton("Ct2"));
    seconds(7.0f);
    EXPECT_EQ(console().normalText->text(), TermailButton::pageOf(ButtonNo::Ct2));
    shoot("tutorial_04_page");
    tap(terminalButton("terminalReturnButton"));
    seconds(7.0f);
    tap(terminalButton("Ct3"));
    tap(terminalButton("Ct3"));
    Entity& start = terminalButton("开始");
    ASSERT_TRUE(start.activeSelf());
    seconds(7.0f);
    shoot("tutorial_05_rules");

    // Start: the screen switches off and the ship flies in from below, the camera with it.
    tap(start);
    seconds(0.5f);
    EXPECT_NEAR(console().entity().localScale().y, 0.0f, 1e-3f);
    seconds(1.6f);
    PlayerManger& ship = *PlayerManger::instance;
    EXPECT_NEAR(ship.entity().position().y, 0.0f, 0.05f);
    EXPECT_EQ(RunState::current()->nowGameSance, GameSance::SkySpace);
    EXPECT_FALSE(RunState::held());
    EXPECT_TRUE(ui.handleShown);
    EXPECT_TRUE(GameManger::instance->HelpPanel1->activeSelf());
    shoot("tutorial_06_flyin");
    // The robot at its place on the HUD keeps clear of the boards' titles.
    for (Entity* board : {GameManger::instance->HelpPanel1, GameManger::instance->HelpPanel2})
        for (Entity* d : board->descendants(true))
            if (d->name() == "标题") {
                EXPECT_FALSE(sd::test::boxOf(AiRobot::instance->entity()).overlaps(sd::test::seenBoxOf(*d)))
                    << board->name() << ": the title under the robot";
            }

    // The lane's walls: full speed sideways for seconds on end does not take the ship out.
    sd::Scene& scene = *sd::SceneManager::active();
    ASSERT_NE(scene.find("教程左墙"), nullptr);
    const float leftWall = scene.find("教程左墙")->position().x, rightWall = scene.find("教程右墙")->position().x;
    hold(Key::A, 5.0f);
    EXPECT_GT(ship.entity().position().x, leftWall) << "the ship left the lane on the left";
    EXPECT_LT(ship.entity().position().x, leftWall + 3.0f) << "the ship never reached the left wall";
    hold(Key::D, 6.0f);
    EXPECT_LT(ship.entity().position().x, rightWall) << "the ship left the lane on the right";
    EXPECT_GT(ship.entity().position().x, rightWall - 3.0f);
    hold(Key::S, 6.0f);
    EXPECT_GT(ship.entity().position().y, scene.find("教程底墙")->position().y);
    shoot("tutorial_06b_wall");
    // Back to the middle of the lane.
    flyTo(*scene.find("教程区域"), 0.8f, 10.0f, [] { return false; });
    seconds(1.5f);

    // Up the corridor to the first marker: the tutorial's enemies come and the robot warns.
    const float y0 = ship.entity().position().y;
    hold(Key::W, 2.5f);
    EXPECT_GT(ship.entity().position().y, y0 + 3.0f);
    shoot("tutorial_07_corridor");
    for (int i = 0; i < 40 && EnemyManger::instance->leaveEmeny <= 0; ++i) hold(Key::W, 0.25f);
    EXPECT_GT(EnemyManger::instance->leaveEmeny, 0);
    ASSERT_FALSE(AiRobot::instance->lastChat.empty());
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "注意空间中的敌人。");
    seconds(0.8f);
    shoot("tutorial_08_enemies");
    sd::Log::write("教程测试：剩余敌人 ", EnemyManger::instance->leaveEmeny);

    // The first barrier holds the ship back while those enemies live.
    GameManger& gm = *GameManger::instance;
    const float barrier1 = gm.helpDangban->position().y;
    hold(Key::W, 3.0f);
    ASSERT_GT(EnemyManger::instance->leaveEmeny, 0);
    EXPECT_TRUE(gm.helpDangban->activeSelf());
    EXPECT_LT(ship.entity().position().y, barrier1) << "the ship flew through the first barrier";

    // The pilot fights them; the last one down opens the barrier and shows the arrow.
    PilotBot& bot = sd::SceneManager::active()->createEntity("试飞员").addComponent<PilotBot>();
    for (int i = 0; i < 240 && gm.helpDangban->activeSelf(); ++i) seconds(0.5f);
    EXPECT_EQ(EnemyManger::instance->leaveEmeny, 0);
    ASSERT_FALSE(gm.helpDangban->activeSelf());
    EXPECT_TRUE(gm.helpJiantou->activeSelf());
    EXPECT_TRUE(gm.helpDangban2->activeSelf());
    bot.entity().setActive(false);
    frames(1);
    shoot("tutorial_09_barrier_open");

    // On to the second marker: the boss comes, and a second later the run holds for the
    // restriction device's page.
    for (int i = 0; i < 60 && !gm.isHelpBoss; ++i) hold(Key::W, 0.25f);
    ASSERT_TRUE(gm.isHelpBoss);
    EXPECT_LT(ship.entity().position().y, gm.helpDangban2->position().y);
    seconds(1.3f);
    EXPECT_TRUE(RunState::held());
    ASSERT_TRUE(ui.helpSance->activeInHierarchy());
    ASSERT_TRUE(ui.xianzhiButton->entity().activeInHierarchy());
    shoot("tutorial_10_restriction");

    // The device's button: the page goes, the device is on and play resumes.
    tap(ui.xianzhiButton->entity());
    EXPECT_FALSE(ui.helpSance->activeInHierarchy());
    EXPECT_TRUE(ui.isXianzhi);
    seconds(3.0f);
    EXPECT_FALSE(RunState::held());
    shoot("tutorial_11_device");

    // The signal point waits behind the boss's marker, in front of the second barrier, and
    // the navigation arrow can be pointed at it.
    Entity* signal = EntityConstant::instance->signalPoint1;
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->tag(), "signalPoint");
    EXPECT_TRUE(signal->activeInHierarchy());
    EXPECT_GT(signal->position().y, barrier1);
    EXPECT_LT(signal->position().y, gm.helpDangban2->position().y);

    // Flown to with the arrow keys, the signal is scanned, then collected; the collecting
    // takes the second barrier away and opens the warp at the tutorial's point.
    flyTo(*signal, 0.3f, 20.0f, [&] { return ui.isScanLineing() || gm.isSaoMiaoFinish; });
    EXPECT_TRUE(ui.isScanLineing() || gm.isSaoMiaoFinish);
    shoot("tutorial_12_scan");
    for (int i = 0; i < 40 && gm.helpDangban2->activeSelf(); ++i) seconds(0.5f);
    ASSERT_FALSE(gm.helpDangban2->activeSelf());
    EXPECT_TRUE(gm.helpJiantou2->activeSelf());
    EXPECT_TRUE(ship.bringSignal);
    Entity& warp = *EntityConstant::instance->jumpSystem;
    ASSERT_TRUE(warp.activeInHierarchy());
    EXPECT_NEAR(warp.position().y, EntityConstant::instance->jumpSystemHelpPoint->position().y, 0.01f);
    shoot("tutorial_13_collected");

    // The walk: the button over the controls steps the pilot out on the tether.
    Entity* walkButton = sd::SceneManager::active()->find("spaceWalkButton");
    ASSERT_NE(walkButton, nullptr) << "no walk button after the collecting";
    tap(*walkButton);
    seconds(1.0f);
    ASSERT_EQ(RunState::current()->nowGameSance, GameSance::PlayerSpace);
    SpaceMan& man = *SpaceMan::instance;
    ASSERT_TRUE(man.entity().activeInHierarchy());
    ASSERT_NE(man.signalItem.get(), nullptr);
    shoot("tutorial_14_walk");

    // The astronaut floats to the signal with the same keys, picks it up and comes back to the
    // ship with it: the signal is delivered and the run is back on the ship.
    flyTo(*man.signalItem.get(), 0.2f, 15.0f, [&] { return man.getSignalItem; }, &man.entity());
    for (int i = 0; i < 10 && !man.getSignalItem; ++i) seconds(0.1f);
    ASSERT_TRUE(man.getSignalItem) << "the astronaut never reached the signal";
    shoot("tutorial_15_carried");
    flyTo(ship.entity(), 0.2f, 15.0f,
          [&] { return RunState::current()->nowGameSance == GameSance::SkySpace; }, &man.entity());
    for (int i = 0; i < 10 && RunState::current()->nowGameSance != GameSance::SkySpace; ++i) seconds(0.1f);
    ASSERT_EQ(RunState::current()->nowGameSance, GameSance::SkySpace) << "the signal was never delivered";
    EXPECT_FALSE(man.entity().activeInHierarchy());
    EXPECT_FALSE(signal->activeInHierarchy()) << "the delivered signal is still out in the field";
    EXPECT_TRUE(EntityConstant::instance->jioacheng_Zuobiao2->activeSelf());
    // One signal coin for the collecting, one for the delivery.
    EXPECT_EQ(RunState::current()->partSignalCoin, 2);
    seconds(0.5f);
    shoot("tutorial_16_delivered");

    // On to the warp. The tutorial's boss followed the ship: while it is at hand the warp
    // refuses, so the pilot fights it off and then flies in; the ship is locked on the device
    // and the jump's lines sweep.
    ASSERT_TRUE(warp.activeInHierarchy());
    JumpSystem& jump = *JumpSystem::instance;
    flyTo(warp, 0.3f, 10.0f, [&] { return jump.isJumpSystem; });
    bot.entity().setActive(true);
    for (int i = 0; i < 240 && !jump.isJumpSystem; ++i) seconds(0.5f);
    bot.entity().setActive(false);
    ASSERT_TRUE(jump.isJumpSystem) << "the ship never entered the warp";
    EXPECT_EQ(sd::SceneManager::activeName(), RunState::kGameScene);
    seconds(1.2f);
    shoot("tutorial_17_jump");

    // The tutorial's run ends in the game-over view, with the robot's closing lines.
    for (int i = 0; i < 80 && !(GameOverViewEffect::instance && GameOverViewEffect::instance->entity().activeInHierarchy()); ++i)
        seconds(0.1f);
    ASSERT_NE(GameOverViewEffect::instance, nullptr);
    GameOverViewEffect& over = *GameOverViewEffect::instance;
    ASSERT_TRUE(over.entity().activeInHierarchy()) << "no game-over view after the tutorial's jump";
    EXPECT_EQ(sd::SceneManager::activeName(), RunState::kGameScene);
    seconds(2.5f);
    EXPECT_FALSE(over.reStartButton->entity().activeSelf()) << "no revival in the tutorial";
    ASSERT_NE(over.deadHelpView, nullptr);
    EXPECT_TRUE(over.deadHelpView->activeInHierarchy());
    EXPECT_NE(over.panel->findChild("Title")->getComponent<sd::ui::Text>()->text(), "飞船已损毁")
        << "the tutorial's run did not end in a wreck";
    EXPECT_EQ(RunState::current()->partSignalCoin, 2);
    shoot("tutorial_18_over");

    // Home: the tutorial is done for good, and the box it earned is in the profile.
    tap(over.backButton->entity());
    frames(3);
    ASSERT_EQ(sd::SceneManager::activeName(), RunState::kHomeScene);
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_TRUE(GameData::Instance().isEndHelp);
    EXPECT_TRUE(GameData::Instance().oneEndHelp);
    EXPECT_EQ(GameData::Instance().boxNum, 1);
    EXPECT_EQ(GameData::Instance().playerName, "新人");
    // The run's signal coins are paid out like any run's.
    PlayerData::resetShared();
    SaveSystem::Instance().Load_Player_Data();
    EXPECT_EQ(PlayerData::Instance().signalCoin, 2);
    seconds(3.0f);
    shoot("tutorial_19_home");
}

}  // namespace
