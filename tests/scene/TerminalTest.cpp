// The ship's terminal and the station's console in the real game scene, worked through taps and
// keys: the boot after the layout panel, the name typed and registered (offline here; the
// leaderboard's own tests cover the server's answers), the briefing, the two-tap page buttons,
// the start, and the station's injection, star map and warp start. Screenshots go to
// <build>/terminal_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Settings.h"
#include "engine/render/Image.h"
#include "engine/render/RichText.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PoolManger.h"
#include "game/flow/RunState.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/SpaceConsoleManger.h"
#include "game/narrative/TermailButton.h"
#include "game/narrative/TerminalFocus.h"
#include "game/narrative/TerminalVoice.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "game/ship/PlayerManger.h"
#include "game/run/GameManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

using sd::Entity;

class TerminalTest : public sd::test::HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        // Nothing listens on port 1: the registration fails at once and goes on offline.
        sd::Settings s = sd::Settings::current();
        saved_ = s;
        s.boardUrl = "http://127.0.0.1:1";
        sd::Settings::install(s);
    }
    void TearDown() override {
        sd::Settings::install(saved_);
        HudSceneFixture::TearDown();
    }

    ConsoleManger& console() { return *ConsoleManger::instance; }
    std::string screen() { return console().normalText->text(); }
    TermailButton* button(const std::string& name) {
        Entity* e = console().entity().findPath(name);
        if (!e) e = findDeep(console().entity(), name);
        return e ? e->getComponent<TermailButton>() : nullptr;
    }
    static Entity* findDeep(const Entity& root, const std::string& name) {
        for (Entity* d : root.descendants(true))
            if (d->name() == name) return d;
        return nullptr;
    }
    void tapButton(const std::string& name) {
        TermailButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        tap(b->entity());
    }

    /// A new pilot's tutorial run up to the terminal's name prompt.
    void toNamePrompt() {
        writeProfile(false);
        load("SampleScene");
        frames(2);
        ASSERT_TRUE(UIManger::instance->layoutPanel->activeSelf());
        tap(UIManger::instance->layoutFinishButton->entity());
        frames(1);
        EXPECT_EQ(RunState::current()->nowGameSance, GameSance::View);
        seconds(8.2f);
    }
    /// Types the name and presses Enter; the briefing follows the wipe.
    void enterName(const std::string& name) {
        ASSERT_TRUE(console().inputName->isFocused());
        sd::InputInjector::typeText(name);
        frames(1);
        sd::InputInjector::tapKey(sd::Key::Enter);
        frames(1);
        ASSERT_TRUE(framesUntil([this] { return !console().registering(); }));  // the answer
        frames(1);
    }

    sd::Settings saved_;
};

TEST_F(TerminalTest, TheTutorialBootsTheTerminalAfterTheLayoutAndAsksTheName) {
    writeProfile(false);
    load("SampleScene");
    frames(2);
    EXPECT_FLOAT_EQ(console().entity().localScale().y, 0.0f);  // closed under the layout panel
    tap(UIManger::instance->layoutFinishButton->entity());
    seconds(4.0f);
    EXPECT_NEAR(console().entity().localScale().y, 1.0f, 1e-3f);
    EXPECT_FALSE(UIManger::instance->handleShown);
    EXPECT_FALSE(console().inputName->entity().activeSelf());  // still typing
    const int clicks = console().entity().getComponent<TerminalVoice>()->clicks;
    EXPECT_GT(clicks, 10);
    seconds(4.2f);
    EXPECT_EQ(screen(), ConsoleManger::bootText());
    EXPECT_TRUE(console().blinkFalg->activeSelf());
    EXPECT_TRUE(console().inputName->entity().activeSelf());
    EXPECT_TRUE(console().inputName->isFocused());
    const sd::Image shot = shoot("terminal_boot_960x540");

    // Every colour the boot text picks reads on the terminal's screen as it is drawn (a
    // contrast of 3 to 1 at the least, what bold terminal text needs), the screen sampled
    // where nothing is written: just inside its lower right corner.
    if (shot.width() == 0) return;  // no software renderer here
    const auto corner = sd::ui::RectTransform::of(*console().mubu)->worldCorners();
    const sd::Color screenColour =
        shot.pixel(static_cast<int>(std::max(corner[0].x, corner[2].x)) - 12,
                   static_cast<int>(std::max(corner[0].y, corner[2].y)) - 12);
    auto luminance = [](sd::Color c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float back = luminance(screenColour);
    const sd::RichText boot = sd::RichText::parse(ConsoleManger::bootText());
    for (const sd::RichRun& run : boot.runs()) {
        const sd::Color ink = run.style.color.value_or(console().normalText->color());
        const float hi = std::max(luminance(ink), back), lo = std::min(luminance(ink), back);
        EXPECT_GE((hi + 0.05f) / (lo + 0.05f), 3.0f) << "\"" << run.text << "\" does not read on the screen";
    }
}

TEST_F(TerminalTest, OfflineTheNameIsStoredAndTheWelcomeSaysSo) {
    toNamePrompt();
    enterName("测试员");
    ASSERT_GE(AiRobot::instance->lastChat.size(), 2u);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "网络出错，未注册线上排行榜");
    EXPECT_EQ(AiRobot::instance->lastChat[1].str, "你好呀 测试员");
    EXPECT_EQ(GameData::Instance().playerName, "测试员");
    GameData::resetShared();  // what the file holds
    ASSERT_TRUE(SaveSystem::Instance().Load_Game_Data().has_value());
    EXPECT_EQ(GameData::Instance().playerName, "测试员");
    EXPECT_FALSE(console().inputName->entity().activeSelf());
    EXPECT_FALSE(console().blinkFalg->activeSelf());
    seconds(7.0f);  // the wipe, then the briefing typed over 6 s
    EXPECT_EQ(screen(), ConsoleManger::briefingText("测试员"));
    EXPECT_NE(screen().find("【  测试员  】"), std::string::npos);
    EXPECT_TRUE(console().terminalButton->activeSelf());
    EXPECT_FALSE(console().terminalReturnButton->activeSelf());
    shoot("terminal_briefing_960x540");
}

// The pause over the name prompt (the gamepad's Start) has the keys: its Enter resumes and
// does not send the half typed name; the prompt has the focus again after.
TEST_F(TerminalTest, ThePauseOverTheNamePromptKeepsTheNameUnsent) {
    toNamePrompt();
    sd::InputInjector::typeText("半");
    frames(1);
    sd::InputInjector::gamepadButton(sd::Input::kPadStart, true);
    sd::InputInjector::gamepadButton(sd::Input::kPadStart, false);
    frames(2);
    ASSERT_TRUE(UIManger::instance->isStopView);
    EXPECT_FALSE(console().inputName->isFocused());
    sd::InputInjector::tapKey(sd::Key::Enter);  // the pause's "继续游戏"
    frames(2);
    EXPECT_FALSE(UIManger::instance->isStopView);
    EXPECT_FALSE(console().registering());
    EXPECT_EQ(console().inputName->text(), "半");
    EXPECT_TRUE(console().inputName->isFocused());
    EXPECT_EQ(GameData::Instance().playerName, "");
}

TEST_F(TerminalTest, ABlankNameIsAskedAgain) {
    toNamePrompt();
    enterName("   ");
    EXPECT_TRUE(console().inputName->entity().activeSelf());
    EXPECT_TRUE(console().inputName->isFocused()) << "the prompt lost the focus";
    EXPECT_EQ(GameData::Instance().playerName, "");
}

TEST_F(TerminalTest, AFirstTapOnlySelectsAndTheSecondOpensThePageEvenAfterOthers) {
    toNamePrompt();
    enterName("测试员");
    seconds(7.0f);
    TermailButton& ct1 = *button("Ct1");
    TermailButton& ct2 = *button("Ct2");
    const std::string briefing = screen();

    tapButton("Ct1");
    frames(2);
    EXPECT_EQ(ct1.label()->color(), sd::Color::black());  // highlighted
    EXPECT_EQ(ct1.image()->color(), sd::Color::white());
    EXPECT_EQ(screen(), briefing);  // no page yet
    EXPECT_EQ(ct1.label()->text(), "断续计划");

    tapButton("Ct2");
    frames(2);
    EXPECT_EQ(ct1.label()->color(), sd::Color::white());
    EXPECT_EQ(ct2.label()->color(), sd::Color::black());
    EXPECT_EQ(screen(), briefing);

    tapButton("Ct1");  // its second tap, with another in between
    EXPECT_EQ(ct1.label()->text(), "断续计划（已读）");
    EXPECT_EQ(UIManger::instance->jiaocheng_button1->text(), "断续计划（已读）");
    ASSERT_EQ(AiRobot::instance->lastChat.size(), 2u);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "      ");
    EXPECT_EQ(AiRobot::instance->lastChat[1].str, "这是啥啊");
    seconds(7.0f);
    EXPECT_EQ(screen(), TermailButton::pageOf(ButtonNo::Ct1));
    EXPECT_TRUE(console().terminalReturnButton->activeSelf());
    EXPECT_FALSE(console().terminalButton->activeSelf());
    EXPECT_EQ(console().terminalReturnButton->getComponent<TermailButton>()->nowButtonNo, ButtonNo::Ct1);
    shoot("terminal_page_960x540");

    tapButton("terminalReturnButton");
    seconds(7.0f);
    EXPECT_EQ(screen(), briefing);
    // Once tapped, every later tap acts at once.
    tapButton("Ct1");
    seconds(7.0f);
    EXPECT_EQ(screen(), TermailButton::pageOf(ButtonNo::Ct1));
}

TEST_F(TerminalTest, TheRulesBringTheStartButtonAndStartFliesTheShipIn) {
    toNamePrompt();
    enterName("测试员");
    seconds(7.0f);
    TermailButton& start = *button("开始");
    EXPECT_FALSE(start.entity().activeSelf());
    tapButton("Ct3");
    tapButton("Ct3");
    EXPECT_TRUE(start.entity().activeSelf());
    EXPECT_EQ(AiRobot::instance->lastChat[1].str, "不管了，我们出发吧");
    seconds(7.0f);
    EXPECT_EQ(screen(), TermailButton::pageOf(ButtonNo::Ct3));
    tapButton("terminalReturnButton");
    seconds(7.0f);

    tap(start.entity());
    EXPECT_TRUE(UIManger::instance->skipHelpButton->entity().activeSelf());
    seconds(0.5f);  // the screen switches off, then the fly-in begins
    EXPECT_NEAR(console().entity().localScale().y, 0.0f, 1e-3f);
    EXPECT_TRUE(RunState::current()->isPartTimer);
    seconds(1.6f);
    EXPECT_EQ(AiRobot::instance->openType, 1);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "控制权交给你啦 ");
}

// The whole terminal by keys alone, and by the gamepad alone: the layout panel, the name, a data
// file selected and read, the way back (Esc / B: not the HUD's pause), and the start. An amber
// rim follows the focus; the key line says what the keys do.
TEST_F(TerminalTest, TheTerminalCanBeCompletedByKeysAloneAndByTheGamepadAlone) {
    auto pad = [](int b) {
        sd::InputInjector::gamepadButton(b, true);
        sd::InputInjector::gamepadButton(b, false);
    };
    struct Method {
        const char* what;
        std::function<void()> confirm, back;
        std::function<void(int)> move;
        std::function<void()> name;
        std::string spelt;
    };
    const Method methods[] = {
        {"keys",
         [] { sd::InputInjector::tapKey(sd::Key::Enter); },
         [] { sd::InputInjector::tapKey(sd::Key::Escape); },
         [](int step) { sd::InputInjector::tapKey(step > 0 ? sd::Key::Right : sd::Key::Left); },
         [this] {
             // A tap elsewhere took the field's focus: Enter gives it back.
             sd::InputInjector::tap(1, {40, 500});
             frames(1);
             EXPECT_FALSE(console().inputName->isFocused());
             sd::InputInjector::tapKey(sd::Key::Enter);
             frames(1);
             EXPECT_TRUE(console().inputName->isFocused());
             sd::InputInjector::typeText("键盘员");
             frames(1);
             sd::InputInjector::tapKey(sd::Key::Enter);
             frames(1);
         },
         "键盘员"},
        {"gamepad",
         [pad] { pad(sd::Input::kPadA); },
         [pad] { pad(sd::Input::kPadB); },
         [](int step) { sd::InputInjector::gamepadStick({step > 0 ? 1.0f : -1.0f, 0}); },
         [this, pad] {
             auto stick = [this](sd::Vec2 v) {
                 sd::InputInjector::gamepadStick(v);
                 frames(1);
                 sd::InputInjector::gamepadStick({});
                 frames(1);
             };
             auto button = [this, pad](int b) {
                 pad(b);
                 frames(1);
             };
             stick({0, 1});   // "A"
             stick({1, 0});   // "AA"
             stick({0, 1});   // "AB"
             button(sd::Input::kPadB);  // "A"
             button(sd::Input::kPadX);  // "AA"
             stick({0, 1});   // "AB"
             stick({0, 1});   // "AC"
             stick({0, -1});  // "AB"
             EXPECT_EQ(console().inputName->text(), "AB");
             shoot("terminal_pad_name_960x540");
             button(sd::Input::kPadA);
         },
         "AB"},
    };
    for (const Method& m : methods) {
        SCOPED_TRACE(m.what);
        writeProfile(false);
        load("SampleScene");
        frames(2);
        ASSERT_TRUE(UIManger::instance->layoutPanel->activeSelf());
        m.confirm();  // the layout panel
        frames(1);
        seconds(8.2f);
        ASSERT_TRUE(console().inputName->isFocused());
        TerminalFocus& focus = *console().entity().getComponent<TerminalFocus>();
        EXPECT_NE(focus.keysHint->text().find("A 确定"), std::string::npos);
        m.name();
        ASSERT_TRUE(framesUntil([this] { return !console().registering(); }));
        frames(1);
        EXPECT_EQ(GameData::Instance().playerName, m.spelt);
        seconds(7.0f);

        // The briefing: the rim is on the first file; two steps right it is on the rules.
        ASSERT_NE(focus.focused(), nullptr);
        EXPECT_EQ(focus.focused()->entity().name(), "Ct1");
        EXPECT_TRUE(button("Ct1")->focusRing->activeSelf());
        auto step = [&](int s) {
            m.move(s);
            frames(1);
            sd::InputInjector::gamepadStick({});
            frames(1);
        };
        step(1);
        step(1);
        EXPECT_EQ(focus.focused(), button("Ct3"));
        EXPECT_TRUE(button("Ct3")->focusRing->activeSelf());
        EXPECT_FALSE(button("Ct1")->focusRing->activeSelf());
        m.confirm();  // selects
        frames(2);
        EXPECT_EQ(button("Ct3")->label()->color(), sd::Color::black());
        EXPECT_EQ(button("Ct3")->label()->text(), "安全守则");
        m.confirm();  // reads
        frames(1);
        EXPECT_EQ(button("Ct3")->label()->text(), "安全守则（已读）");
        seconds(7.0f);
        EXPECT_EQ(screen(), TermailButton::pageOf(ButtonNo::Ct3));
        EXPECT_EQ(focus.focused(), button("terminalReturnButton"));
        EXPECT_NE(focus.keysHint->text().find("Esc/B 返回"), std::string::npos);
        if (std::string(m.what) == "keys") shoot("terminal_keys_page_960x540");

        // Back to the briefing; Esc is the page's, not the pause's.
        m.back();
        frames(2);
        EXPECT_FALSE(UIManger::instance->isStopView);
        seconds(7.0f);
        EXPECT_EQ(screen(), ConsoleManger::briefingText(m.spelt));
        EXPECT_EQ(focus.focused(), button("Ct3")) << "back on the file last read";
        step(1);
        EXPECT_EQ(focus.focused(), button("开始"));
        if (std::string(m.what) == "keys") shoot("terminal_keys_start_960x540");
        m.confirm();
        frames(1);
        EXPECT_FALSE(console().terminalRunning());
        seconds(0.5f);
        EXPECT_NEAR(console().entity().localScale().y, 0.0f, 1e-3f);
        EXPECT_TRUE(RunState::current()->isPartTimer) << "play began";
        EXPECT_EQ(focus.focused(), nullptr);
    }
}

class StationConsoleTest : public sd::test::HudSceneFixture {
protected:
    ConsoleManger& console() { return *ConsoleManger::instance; }
    SpaceConsoleManger& station() { return *SpaceConsoleManger::instance; }
    TermailButton& button(const char* name) {
        for (Entity* d : console().spaceStationView->descendants(true))
            if (d->name() == name) return *d->getComponent<TermailButton>();
        throw std::runtime_error(name);
    }
    std::string state() { return station().stateText->text(); }
};

TEST_F(StationConsoleTest, OpensBrokenInjectsTheSignalShowsTheMapAndStartsTheWarp) {
    startQuietRun();
    EnemyMaveManger& waves = *EnemyMaveManger::instance;
    const int sector = waves.nowMaveLV;
    console().ShowSpaceStationView();
    seconds(0.8f);
    EXPECT_NEAR(console().spaceStationView->localScale().x, ConsoleManger::kStationScale, 1e-4f);
    EXPECT_NEAR(console().spaceStationView->localScale().y, ConsoleManger::kStationScale, 1e-4f);
    EXPECT_EQ(state(), "信号体缺失：启动失败");
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "哦吼，坏掉了");
    EXPECT_FALSE(UIManger::instance->handleShown);
    shoot("terminal_station_960x540");

    // No signal carried: the injection only says so.
    PlayerManger::instance->bringSignal = false;
    tap(button("Ct5").entity());
    tap(button("Ct5").entity());
    seconds(0.4f);
    EXPECT_EQ(state(), "没有发现信号源");

    PlayerManger::instance->bringSignal = true;
    tap(button("Ct5").entity());
    seconds(0.4f);
    EXPECT_EQ(state(), "正在注入");
    seconds(0.6f);
    auto* slot = station().intoCaos[station().intoNum]->getComponent<sd::ui::Image>();
    EXPECT_FALSE(slot->sprite().valid());
    EXPECT_TRUE(button("Ct4").endHelp);
    EXPECT_EQ(button("Ct4").label()->text(), "开始跃迁");
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "ok,空间站已经回复正常运作了");

    tap(button("Ct6").entity());
    tap(button("Ct6").entity());
    seconds(2.0f);
    EXPECT_TRUE(station().starMapView->activeSelf());
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "Emm，看样子我们得过去看看了");
    shoot("terminal_starmap_960x540");

    tap(button("Ct4").entity());
    seconds(2.0f);  // the ship moves over for 1.4 s, then the next sector begins
    EXPECT_NEAR(console().entity().localScale().y, 0.0f, 1e-3f);
    EXPECT_EQ(waves.nowMaveLV, sector + 1);
}

// The station's console by the gamepad alone: the rim starts on the injection, A selects and
// injects, the stick moves on to the star map and the warp start; A there warps. Neither A nor
// B fire or dash the ship while the console is open.
TEST_F(StationConsoleTest, TheGamepadWorksTheStationConsole) {
    startQuietRun();
    GameManger::instance->continceGame();  // the ship could fire: the console must keep A
    const int sector = EnemyMaveManger::instance->nowMaveLV;
    PlayerManger::instance->bringSignal = true;
    console().ShowSpaceStationView();
    seconds(0.8f);
    TerminalFocus& focus = *console().entity().getComponent<TerminalFocus>();
    ASSERT_EQ(focus.focused(), &button("Ct5"));
    EXPECT_TRUE(button("Ct5").focusRing->activeSelf());
    auto pad = [this](int b) {  // held for a frame, as a thumb does
        sd::InputInjector::gamepadButton(b, true);
        frames(1);
        sd::InputInjector::gamepadButton(b, false);
        frames(1);
    };
    auto right = [this] {
        sd::InputInjector::gamepadStick({1, 0});
        frames(1);
        sd::InputInjector::gamepadStick({});
        frames(1);
    };
    // Flights started from the ship's pool so far (each hand-out activates a bullet once more).
    auto flights = [] {
        int n = 0;
        if (auto* pool = PoolManger::find(PlayerManger::instance->bullet))
            for (Entity* e : pool->queue) n += static_cast<int>(e->activationCount());
        return n;
    };
    const int shotsBefore = flights();
    const float topSpeed = PlayerManger::instance->initMaxSpped;
    pad(sd::Input::kPadA);
    pad(sd::Input::kPadA);
    pad(sd::Input::kPadB);
    seconds(1.2f);
    EXPECT_EQ(state(), "正在注入");
    EXPECT_TRUE(button("Ct4").endHelp);
    EXPECT_EQ(flights(), shotsBefore) << "A fired the gun";
    EXPECT_EQ(PlayerManger::instance->initMaxSpped, topSpeed) << "B dashed";
    right();
    EXPECT_EQ(focus.focused(), &button("Ct6"));
    pad(sd::Input::kPadA);
    pad(sd::Input::kPadA);
    seconds(2.0f);
    EXPECT_TRUE(station().starMapView->activeSelf());
    right();
    EXPECT_EQ(focus.focused(), &button("Ct4"));
    EXPECT_EQ(focus.keysHint->text().find("Esc/B"), std::string::npos) << "no way back here";
    shoot("terminal_station_pad_960x540");
    pad(sd::Input::kPadA);
    seconds(2.0f);
    EXPECT_NEAR(console().entity().localScale().y, 0.0f, 1e-3f);
    EXPECT_EQ(EnemyMaveManger::instance->nowMaveLV, sector + 1);
    EXPECT_EQ(focus.focused(), nullptr);
}

TEST_F(StationConsoleTest, TheWarpStartBeforeAnInjectionOnlyClosesTheConsole) {
    startQuietRun();
    const int sector = EnemyMaveManger::instance->nowMaveLV;
    console().ShowSpaceStationView();
    seconds(0.8f);
    tap(button("Ct4").entity());
    seconds(1.0f);
    EXPECT_NEAR(console().entity().localScale().y, 0.0f, 1e-3f);
    EXPECT_NEAR(console().spaceStationView->localScale().y, 0.0f, 1e-3f);
    EXPECT_EQ(EnemyMaveManger::instance->nowMaveLV, sector);
    EXPECT_TRUE(UIManger::instance->handleShown);
}

}  // namespace
