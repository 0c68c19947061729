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
#include "game/flow/EntityConstant.h"
#include "game/flow/RunState.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/TermailButton.h"
#include "game/profile/GameData.h"
#include "game/run/GameManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyManger.h"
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
    // Steers the ship at a target with the arrow keys, a tenth of a second at a time, until it
    // is within reach, done() holds or the time is up.
    void flyTo(const Entity& target, float within, float maxSeconds, const std::function<bool()>& done) {
        const Entity& ship = PlayerManger::instance->entity();
        for (float t = 0; t < maxSeconds && !done(); t += 0.1f) {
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
    frames(2);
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
}

}  // namespace
