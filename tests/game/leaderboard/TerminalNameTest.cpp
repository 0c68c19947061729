// The ship's terminal registering a new pilot's name with the real sectordrift-board (its own
// process on a loopback port), played through the inputs a player has: a name the board
// refuses keeps the pilot at the prompt, the input still focused, with the board's reason on
// the robot's line; another name then goes through, is stored, and the briefing starts.
#include <gtest/gtest.h>

#include <string>

#include "LeaderboardFixture.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSdl.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"

namespace sd::test {
namespace {

class TerminalNameTest : public LeaderboardFixture {
protected:
    void SetUp() override {
        LeaderboardFixture::SetUp();
        Screen::setSize(960, 540);
    }
    void TearDown() override {
        LeaderboardFixture::TearDown();
        Screen::reset();
    }
    ConsoleManger& console() { return *ConsoleManger::instance; }
    void tap(const Entity& e) {
        const auto c = ui::RectTransform::of(e)->worldCorners();
        InputInjector::tap(1, (c[0] + c[2]) * 0.5f);
        frames(1);
    }
    /// A new pilot's tutorial run, up to the terminal's name prompt.
    void toNamePrompt() {
        writeProfile(false);
        load("SampleScene");
        frames(2);
        tap(UIManger::instance->layoutFinishButton->entity());
        seconds(8.3f);
        ASSERT_TRUE(console().inputName->isFocused());
    }
    /// Types a name into the focused input and confirms it with Enter, then plays frames
    /// until the board has answered the registration.
    void enterName(const std::string& name) {
        InputInjector::typeText(name);
        frames(1);
        InputInjector::tapKey(Key::Enter);
        frames(1);
        ASSERT_TRUE(framesUntil([this] { return !console().registering(); }, 30));
        frames(1);
    }
    void clearInput() {
        for (int i = 0; i < 20 && !console().inputName->text().empty(); ++i) {
            InputInjector::tapKey(Key::Backspace);
            frames(1);
        }
        ASSERT_EQ(console().inputName->text(), "") << "Backspace did not empty the input";
    }
};

TEST_F(TerminalNameTest, ARefusedNameKeepsThePromptAndAnotherOneGoesThrough) {
    registerOnServer("老王");
    toNamePrompt();
    const std::string boot = console().normalText->text();

    struct Refusal {
        const char* name;
        const char* why;  // the board's own message, said by the robot
    };
    const Refusal refusals[] = {
        {"老王", "这个名字已被其他宇航员使用，请换一个"},
        {" 老李", "名字不能只有空格，首尾也不能是空格"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        AiRobot::instance->lastChat.clear();
        enterName(r.name);
        EXPECT_TRUE(console().inputName->isFocused()) << "the prompt lost the focus";
        EXPECT_TRUE(console().inputName->entity().activeInHierarchy());
        ASSERT_EQ(AiRobot::instance->lastChat.size(), 1u);
        EXPECT_EQ(AiRobot::instance->lastChat[0].str, r.why);
        EXPECT_TRUE(GameData::Instance().playerName.empty()) << "a refused name was stored";
        seconds(1.5f);
        EXPECT_EQ(console().normalText->text(), boot) << "the briefing started after a refusal";
        EXPECT_FALSE(console().terminalButton->activeInHierarchy());
        clearInput();
    }

    // A free name: registered, stored and saved, the briefing typed with it.
    AiRobot::instance->lastChat.clear();
    enterName("新人");
    EXPECT_EQ(GameData::Instance().playerName, "新人");
    EXPECT_FALSE(console().inputName->entity().activeInHierarchy());
    ASSERT_EQ(AiRobot::instance->lastChat.size(), 2u);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str.rfind("第 [", 0), 0u) << AiRobot::instance->lastChat[0].str;
    EXPECT_EQ(AiRobot::instance->lastChat[1].str, "你好呀 新人");
    seconds(7.0f);
    EXPECT_NE(console().normalText->text().find("【  新人  】"), std::string::npos);
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_EQ(GameData::Instance().playerName, "新人");
    EXPECT_NE(getFromServer("/morvu/getscore?name=%E6%96%B0%E4%BA%BA").find("新人"), std::string::npos);
}

TEST_F(TerminalNameTest, AHangingBoardKeepsTheTerminalGoingAndTakesTheNameOfflineAtItsTimeOut) {
    HangingServer hang;
    useBoard(hang.url());
    toNamePrompt();
    AiRobot::instance->lastChat.clear();
    InputInjector::typeText("耐心");
    frames(1);
    InputInjector::tapKey(Key::Enter);
    frames(1);
    ASSERT_TRUE(console().registering());
    EXPECT_FALSE(console().inputName->isFocused()) << "the input still takes keys while the name is out";
    // A second confirmation while waiting sends nothing more.
    tap(*console().inputName->entity().findChild("确定"));
    EXPECT_EQ(HttpClient::runningWorkers(), 1) << "a second registration went out";
    int framesWhileWaiting = 0;
    ASSERT_TRUE(framesUntil(
        [&] {
            if (!console().registering()) return true;
            ++framesWhileWaiting;
            return false;
        },
        30));
    EXPECT_GT(framesWhileWaiting, 10) << "frames stopped while waiting";
    frames(1);
    EXPECT_EQ(GameData::Instance().playerName, "耐心");
    ASSERT_FALSE(AiRobot::instance->lastChat.empty());
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "网络出错，未注册线上排行榜");
}

}  // namespace
}  // namespace sd::test
