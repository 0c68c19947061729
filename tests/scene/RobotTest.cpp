// The robot companion in the real game scene: how long a chat keeps it open and when its line
// clears, the chatter pieces and pools, the caret, docking with the station, the signal sign,
// the typing chirp and the sound switch, and the lines a run really brings up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/EntityConstant.h"
#include "game/run/GameManger.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/Lable.h"
#include "game/narrative/RobotLines.h"
#include "game/flow/RunState.h"
#include "game/flow/PoolManger.h"
#include "game/ship/AudioManger.h"
#include "engine/render/LineRenderer.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

class RobotTest : public sd::test::HudSceneFixture {
protected:
    // A silent device that keeps what was played, so the chirps can be counted.
    void SetUp() override {
        HudSceneFixture::SetUp();
        sd::Audio::useBackend(std::make_unique<sd::NullAudioBackend>());
    }
    void TearDown() override {
        HudSceneFixture::TearDown();
        sd::Audio::shutdown();
    }
    AiRobot& robot() { return *AiRobot::instance; }
    std::string line() { return robot().text->text(); }
    float now() { return sd::Time::time(); }
    /// Typing chirps heard so far.
    int chirpCount() {
        auto* device = dynamic_cast<sd::NullAudioBackend*>(&sd::Audio::backend());
        return device ? device->startedWith(robot().typeClip.get()) : 0;
    }
    /// The station's console is on screen.
    static bool stationViewShown() {
        const sd::Entity* view = ConsoleManger::instance->spaceStationView;
        return view && view->activeInHierarchy() && view->localScale().x > 0.0f;
    }

    /// A held run whose opening chat is over and whose robot has closed again.
    void quietRobot() {
        startQuietRun();
        seconds(8.0f);
        ASSERT_FALSE(robot().isOpen);
        ASSERT_EQ(line(), "");
    }
    /// True when the line shows `whole` typed out, or all of it but its last character: a
    /// line without a hold is cleared 0.01 s after its last character comes, so at 60 frames
    /// a second the whole of it may never be on screen for a frame.
    bool typedOut(const std::string& whole) {
        const std::string& l = line();
        if (l.empty() || whole.compare(0, l.size(), l) != 0) return false;
        return robotlines::utf16Length(l) >= robotlines::utf16Length(whole) - 1;
    }
    /// The times (from now) at which each of `texts` was last typed out on the line, frame by
    /// frame for `span` seconds; -1 for a text never seen.
    std::vector<float> lastSeen(const std::vector<std::string>& texts, float span) {
        std::vector<float> seen(texts.size(), -1.0f);
        const float t0 = now();
        while (now() - t0 < span) {
            frames(1);
            for (size_t i = 0; i < texts.size(); ++i)
                if (typedOut(texts[i])) seen[i] = now() - t0;
        }
        return seen;
    }
    static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(RobotTest, AChatKeepsTheRobotOpenForItsTypingAndHoldsAndClearsEachLineAfterItsHold) {
    quietRobot();
    robot().Chat({ChatStr("一二三", 1.0f, 0.0f), ChatStr("四五六七八", 1.5f, 1.0f)});
    EXPECT_TRUE(robot().isOpen);
    EXPECT_EQ(robot().openType, 2);
    EXPECT_TRUE(robot().animator->getBool("isopen"));

    // Frame by frame: the first line types for 1 s and clears right after; the second is
    // whole from 2.51 s, held until 3.51 s, and cleared 0.01 s later.
    const float t0 = now();
    float firstTyped = -1, firstGone = -1, secondWhole = -1, secondGone = -1, closedAt = -1;
    while (now() - t0 < 4.5f) {
        frames(1);
        const float t = now() - t0;
        if (typedOut("一二三")) firstTyped = t;
        if (firstTyped >= 0 && firstGone < 0 && line().empty()) firstGone = t;
        if (line() == "四五六七八" && secondWhole < 0) secondWhole = t;
        if (secondWhole >= 0 && secondGone < 0 && line() != "四五六七八") secondGone = t;
        if (!robot().isOpen && closedAt < 0) closedAt = t;
    }
    EXPECT_NEAR(firstTyped, 1.0f, 2 * kFrame);
    EXPECT_NEAR(firstGone, 1.01f, 2 * kFrame);
    EXPECT_NEAR(secondWhole, 2.51f, 2 * kFrame);
    EXPECT_NEAR(secondGone, 3.52f, 2 * kFrame);
    EXPECT_NEAR(closedAt, 3.5f, 2 * kFrame);  // the clears are not counted
    EXPECT_FALSE(robot().animator->getBool("isopen"));
    EXPECT_EQ(line(), "");
}

TEST_F(RobotTest, ChatsStartedTogetherShareTheLineAndEachClosesAtItsOwnTime) {
    quietRobot();
    robot().Chat({ChatStr("第一句", 1.0f, 0.0f)});
    seconds(0.5f);
    robot().Chat({ChatStr("第二句话", 2.0f, 0.0f)});
    seconds(0.6f);  // 1.1 s: the first chat has closed the robot although the second types on
    EXPECT_FALSE(robot().isOpen);
    EXPECT_NE(line(), "");
    seconds(1.2f);  // 2.3 s: three of its four characters
    EXPECT_TRUE(typedOut("第二句话")) << line();
}

TEST_F(RobotTest, AnEmptyChatOpensTheRobotAndClosesItAtOnce) {
    quietRobot();
    robot().Chat({});
    EXPECT_TRUE(robot().isOpen);
    frames(2);
    EXPECT_FALSE(robot().isOpen);
}

TEST_F(RobotTest, ALongChatterLinePlaysInPiecesOfTenOneSecondEach) {
    quietRobot();
    const std::string longLine = robotlines::randomChats()[13];
    ASSERT_EQ(robotlines::utf16Length(longLine), 45);
    robot().randomChats = {longLine, "（从不抽到）"};
    robot().GameRandomChat();
    const std::vector<ChatStr>& chat = robot().lastChat;
    ASSERT_EQ(chat.size(), 5u);
    std::string joined;
    for (size_t i = 0; i < chat.size(); ++i) {
        EXPECT_EQ(robotlines::utf16Length(chat[i].str), i < 4 ? 10 : 5);
        EXPECT_FLOAT_EQ(chat[i].time, 1.0f);
        EXPECT_FLOAT_EQ(chat[i].stopTime, 0.0f);
        joined += chat[i].str;
    }
    EXPECT_EQ(joined, longLine);

    std::vector<std::string> pieces;
    for (const ChatStr& c : chat) pieces.push_back(c.str);
    const std::vector<float> seen = lastSeen(pieces, 5.5f);
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_NEAR(seen[i], 1.0f + 1.01f * static_cast<float>(i), 3 * kFrame) << i;
    EXPECT_FALSE(robot().isOpen);
}

TEST_F(RobotTest, TheLastLineOfEachPoolIsNeverDrawnAndEveryOtherOneIs) {
    quietRobot();
    const std::vector<std::string> chats = robotlines::randomChats();
    const std::vector<std::string> dead = robotlines::deadStr();
    ASSERT_EQ(chats.size(), 20u);
    ASSERT_EQ(dead.size(), 9u);
    EXPECT_EQ(chats.back(), "还有已经苏醒的其他人吗");
    EXPECT_EQ(dead.back(), "失败乃兵家常事");

    std::set<std::string> drawnChats, drawnDead;
    for (int i = 0; i < 400; ++i) {
        robot().GameRandomChat();
        std::string joined;
        for (const ChatStr& c : robot().lastChat) joined += c.str;
        drawnChats.insert(joined);
    }
    for (int i = 0; i < 200; ++i) {
        robot().deadChat();
        ASSERT_EQ(robot().lastChat.size(), 1u);
        EXPECT_FLOAT_EQ(robot().lastChat[0].time, 1.0f);
        EXPECT_FLOAT_EQ(robot().lastChat[0].stopTime, 2.0f);
        drawnDead.insert(robot().lastChat[0].str);
    }
    EXPECT_EQ(drawnChats, std::set<std::string>(chats.begin(), chats.end() - 1));
    EXPECT_EQ(drawnDead, std::set<std::string>(dead.begin(), dead.end() - 1));
}

TEST_F(RobotTest, TheCaretFollowsTheLineAndHidesWhileItIsBlank) {
    quietRobot();
    struct Case {
        const char* text;
        bool shown;
        float x;
    };
    const Case cases[] = {
        {"一二三四五", true, 40.0f},
        {"一二", true, -110.0f},
        {"     ", false, 0},
        {"　", false, 0},  // an ideographic space is blank too
        {"", false, 0},
        {"ab  ", true, -10.0f},  // trailing spaces count, untrimmed
    };
    for (const Case& c : cases) {
        robot().text->setText(c.text);
        frames(1);
        EXPECT_EQ(robot().index->activeSelf(), c.shown) << c.text;
        if (c.shown) {
            EXPECT_FLOAT_EQ(robot().index->localPosition().x, c.x) << c.text;
        }
    }
    robot().text->setText("一二三四五");
    robot().isShowIndex = false;
    frames(1);
    EXPECT_FALSE(robot().index->activeSelf());
}

TEST_F(RobotTest, DockingFillsTheBarAndOpensTheStationView) {
    quietRobot();
    GameManger& gm = *GameManger::instance;
    sd::Entity& station = sd::SceneManager::active()->createEntity("空间站(测试)");
    EntityConstant::instance->spaceStation1 = &station;
    gm.insertSpaceStaion = true;
    robot().InsertSpaceStation();
    EXPECT_EQ(robot().lastChat[1].str, "正在接入空间站...                          ");
    // The docking animation ends in InsertSpaceStationAfter: the bar comes up and fills.
    seconds(2.4f);
    sd::Entity& bar = robot().insertProgressBar->entity();
    ASSERT_TRUE(bar.activeSelf());
    EXPECT_TRUE(robot().writeLine);
    EXPECT_EQ(robot().writeLineEndTransform.get(), &station);
    EXPECT_FALSE(robot().animator->getBool("insertSpaceStation"));
    seconds(2.2f);
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_TRUE(stationViewShown());
    EXPECT_NE(UIManger::instance->task1, nullptr);  // task 1 ticked
    // The controls went for the station's console (the run is in View mode while it is up).
    EXPECT_FALSE(UIManger::instance->handleShown);
    EXPECT_EQ(RunState::current()->nowGameSance, GameSance::View);
    EXPECT_FALSE(robot().writeLine);
}

TEST_F(RobotTest, LeavingTheStationDuringTheBarStopsTheDocking) {
    quietRobot();
    GameManger& gm = *GameManger::instance;
    gm.continceGame();
    sd::Entity& station = sd::SceneManager::active()->createEntity("空间站(测试)");
    EntityConstant::instance->spaceStation1 = &station;
    gm.insertSpaceStaion = true;
    robot().InsertSpaceStation();
    seconds(2.4f);
    sd::Entity& bar = robot().insertProgressBar->entity();
    ASSERT_TRUE(bar.activeSelf());

    gm.insertSpaceStaion = false;  // the ship flies out half way through the bar
    robot().InsertSpaceStation_ClearProgress();
    seconds(0.1f);
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_FALSE(robot().writeLine);
    seconds(3.0f);
    EXPECT_FALSE(stationViewShown());
    EXPECT_EQ(UIManger::instance->task1, nullptr);  // no task tick
    EXPECT_TRUE(UIManger::instance->handleShown);   // the controls stay

    // Back in later: the docking starts afresh and completes.
    gm.insertSpaceStaion = true;
    robot().InsertSpaceStation();
    seconds(4.6f);
    EXPECT_TRUE(stationViewShown());
}

TEST_F(RobotTest, ADockingAnimationEndingOutsideTheStationDoesNothing) {
    quietRobot();
    GameManger::instance->insertSpaceStaion = false;
    robot().InsertSpaceStationAfter();
    seconds(2.5f);
    EXPECT_FALSE(robot().insertProgressBar->entity().activeSelf());
    EXPECT_FALSE(robot().writeLine);
    EXPECT_FALSE(stationViewShown());
}

TEST_F(RobotTest, TheSignalSignNeverReturnsOnceDismissed) {
    quietRobot();
    sd::Entity& sign = robot().acceptSignal->entity();
    auto* img = sign.getComponent<sd::ui::Image>();
    EXPECT_FLOAT_EQ(sign.localScale().x, 0.0f);
    robot().PickUpSingalAfter();
    seconds(1.0f);
    EXPECT_NEAR(sign.localScale().x, 1.66f, 1e-3f);
    EXPECT_NEAR(img->color().a, 1.0f, 1e-3f);

    robot().closeSingalButton();
    seconds(0.4f);
    EXPECT_NEAR(sign.localScale().x, 0.0f, 1e-3f);
    EXPECT_NEAR(img->color().a, 0.0f, 1e-3f);
    EXPECT_TRUE(robot().sigalSuo);

    // A later pick-up (and one dismissed while still blinking in) leaves it away.
    robot().PickUpSingalAfter();
    seconds(1.0f);
    EXPECT_NEAR(sign.localScale().x, 0.0f, 1e-3f);
}

TEST_F(RobotTest, DismissingTheSignWhileItBlinksInKeepsItAway) {
    quietRobot();
    sd::Entity& sign = robot().acceptSignal->entity();
    robot().PickUpSingalAfter();
    seconds(0.3f);
    robot().closeSingalButton();
    seconds(1.2f);
    EXPECT_NEAR(sign.localScale().x, 0.0f, 1e-3f);
}

TEST_F(RobotTest, TheRobotChirpsWhileTypingUnlessTheSoundIsOff) {
    quietRobot();
    int before = chirpCount();
    robot().Chat({ChatStr("你好，宇航员", 1.0f, 0.0f)});
    seconds(1.1f);
    const int chirps = chirpCount() - before;
    EXPECT_GE(chirps, 5);  // one per character, at most one every 0.06 s
    EXPECT_LE(chirps, 6);

    AudioManger::instance->StopAudio();
    before = chirpCount();
    robot().Chat({ChatStr("安静一点", 1.0f, 0.0f)});
    seconds(1.1f);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(chirpCount(), before);
}

TEST_F(RobotTest, TheOpeningLinesOfARunAreTypedOnTheRobotsLine) {
    writeProfile(true);
    load("SampleScene");
    // The first sector's enemies may well bring the untouched ship down in these nine seconds,
    // and the robot's parting line would open it again: the ship is kept whole.
    PlayerManger::instance->HP = PlayerManger::instance->maxHP = 1000;
    // The ship flies in for 1.4 s; then the robot opens (as at play begins) and talks.
    const std::vector<std::string> lines = {"控制权交给你啦 ", "我们现在处在一个混沌的空间中",
                                            "我已经定位好信号源的位置", "请跟随地标前往"};
    const int chirps = chirpCount();
    const std::vector<float> seen = lastSeen(lines, 9.0f);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_GT(seen[i], 0.0f) << lines[i];
    EXPECT_NEAR(seen[0], 1.4f + 1.0f, 0.1f);
    EXPECT_NEAR(seen[3], 1.4f + 7.03f, 0.1f);
    EXPECT_GT(chirpCount() - chirps, 30);
    EXPECT_EQ(robot().openType, 1);
    EXPECT_FALSE(robot().isOpen);
}

TEST_F(RobotTest, TheRunsMomentsAreSpokenOnScreen) {
    quietRobot();
    struct Moment {
        const char* name;
        std::function<void()> cause;
        std::string expected;
        float after;
    };
    const Moment moments[] = {
        {"cleared", [] { EnemyMaveManger::instance->clearXingQuAllMave(); },
         "跃迁器，已经在你的临近位置启动，请尽快前往", 2.6f},
        {"warp", [] { AiRobot::instance->JumpSystem(); }, "已锁定坐标", 1.1f},
        {"scan refused", [] { AiRobot::instance->CheckSignal_LeavelEmeny(); },
         "还有敌人没消灭，无法进行扫描作业", 1.6f},
        {"scan", [] { AiRobot::instance->StartScan(); }, "开始扫描", 1.6f},
        {"signal", [] { AiRobot::instance->CheckSignal(); }, "报告！侦测到信号", 1.1f},
    };
    for (const Moment& m : moments) {
        m.cause();
        const std::vector<float> seen = lastSeen({m.expected}, m.after);
        EXPECT_GT(seen[0], 0.0f) << m.name;
        seconds(4.0f);
    }
}

TEST_F(RobotTest, ACollectionPaysASignalCoinAndHandsTheShipItsSignal) {
    quietRobot();
    GameManger& gm = *GameManger::instance;
    const int coins = gm.partSignalCoin;
    robot().PickUpSingal();
    EXPECT_TRUE(gm.isSaoMiaoFinish);
    EXPECT_TRUE(robot().isSignPointLine);
    ASSERT_EQ(robot().lastChat.size(), 1u);
    EXPECT_EQ(robot().lastChat[0].str, "扫描完成，开始采集.....");
    // The robot opens, plays its pick-up animation, and at its end the sign blinks in.
    seconds(2.6f);
    EXPECT_NEAR(robot().acceptSignal->entity().localScale().x, 1.66f, 0.05f);
    seconds(1.5f);  // 4 s after the collection began
    EXPECT_TRUE(PlayerManger::instance->bringSignal);
    EXPECT_EQ(gm.partSignalCoin, coins + 1);
    EXPECT_FALSE(robot().isSignPointLine);
}

// Only the tutorial's scan holds the run, and only its collection opens the warp at the
// tutorial's own place; a veteran's collection leaves the warp to the sector's end.
TEST_F(RobotTest, TheScanHoldsAndTheCollectionOpensTheWarpOnlyInTheTutorial) {
    for (bool veteran : {true, false}) {
        SCOPED_TRACE(veteran ? "past the tutorial" : "in the tutorial");
        writeProfile(veteran);
        load("SampleScene");
        seconds(1.5f);
        GameManger& gm = *GameManger::instance;
        gm.continceGame();
        sd::Entity& warp = *EntityConstant::instance->jumpSystem;
        ASSERT_FALSE(warp.activeSelf());
        robot().StartScan();
        EXPECT_EQ(gm.isStopGame, !veteran);
        robot().PickUpSingal();
        EXPECT_FALSE(gm.isStopGame);
        seconds(4.1f);
        EXPECT_TRUE(PlayerManger::instance->bringSignal);
        EXPECT_EQ(warp.activeSelf(), !veteran);
        if (!veteran) {
            EXPECT_LT(sd::Vec3::distance(warp.position(),
                                         EntityConstant::instance->jumpSystemHelpPoint->position()),
                      0.01f);
        }
    }
}

TEST_F(RobotTest, TheBottomTipShowsForOneSecond) {
    quietRobot();
    robot().showButtomTip("技能安装成功");
    seconds(0.6f);
    EXPECT_EQ(robot().tipText->text(), "技能安装成功");
    EXPECT_NEAR(robot().tipImage->entity().localScale().y, 1.0f, 1e-3f);
    seconds(0.6f);
    EXPECT_EQ(robot().tipText->text(), "");
    EXPECT_NEAR(robot().tipImage->entity().localScale().y, 0.0f, 1e-3f);
}

TEST_F(RobotTest, TheTutorialsEndComesTwoPointThreeSecondsAfterTheWarp) {
    quietRobot();
    robot().yanshiEndHelp();
    seconds(2.2f);
    EXPECT_FALSE(GameManger::instance->isDead);
    seconds(0.2f);
    EXPECT_TRUE(GameManger::instance->isDead);
}

TEST_F(RobotTest, AScannedSignalSourceGetsItsCaptionForOnePointEightSeconds) {
    quietRobot();
    const sd::Vec3 at = PlayerManger::instance->entity().position() + sd::Vec3{3, 2, 0};
    sd::Entity* point = PoolManger::Release(PoolType::SignalPoint, at);
    ASSERT_NE(point, nullptr);
    Lable* label = point->getComponentInChildren<Lable>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->entity().compareTag("lable"));
    const sd::Vec3 anchorAtStart = label->createPostiion->position();
    EXPECT_GE(Lable::StartAll(*sd::SceneManager::active()), 1);
    seconds(1.1f);
    EXPECT_EQ(label->text->text(), "信号源");
    EXPECT_EQ(label->lineRenderer->positionCount(), 3);
    const sd::Vec3 from = label->lineRenderer->getPosition(0);
    EXPECT_NEAR(from.x, anchorAtStart.x, 1e-3f);  // drawn from where the source was
    seconds(0.8f);
    EXPECT_EQ(label->text->text(), "");
    EXPECT_EQ(label->lineRenderer->positionCount(), 0);
}

TEST_F(RobotTest, TheRunsNewsIsTypedOnTheLineWithTheChirp) {
    quietRobot();
    RunState& run = *RunState::current();
    struct News {
        const char* name;
        std::function<void()> publish;
        std::string expected;
        float span;
    };
    const News news[] = {
        {"sector", [] { RunState::events().publish(SectorStarted{4, true, 6}); },
         "坐标已经给你标记好了", 1.6f},
        {"guards", [] { RunState::events().publish(SignalGuarded{{}, 6}); }, "收集信号源", 2.6f},
        {"cleared", [] { RunState::events().publish(SectorCleared{4, {}}); }, "危机解除", 1.1f},
        {"late card", [] { RunState::events().publish(LateCardTouch{}); }, "游戏已经结束啦", 1.1f},
        {"tutorial enemies",
         [&run] {
             run.isEndHelp = false;
             RunState::events().publish(EnemiesLeft{0, true});
         },
         "敌人已消灭，可以继续往前走了", 1.1f},
        {"restriction", [] { RunState::events().publish(XianzhiHelpReady{}); }, "点击使用", 2.1f},
    };
    for (const News& n : news) {
        const int chirps = chirpCount();
        n.publish();
        EXPECT_GT(lastSeen({n.expected}, n.span)[0], 0.0f) << n.name;
        EXPECT_GT(chirpCount(), chirps) << n.name;
        run.continceGame();
        seconds(3.0f);
    }
    // A body contact that empties the tutorial's enemies says nothing; neither does the boss's.
    robot().lastChat.clear();
    RunState::events().publish(EnemiesLeft{0, false});
    run.isHelpBoss = true;
    RunState::events().publish(EnemiesLeft{0, true});
    EXPECT_TRUE(robot().lastChat.empty());

    RunState::events().publish(BuffInstalled{3});
    seconds(0.6f);
    EXPECT_EQ(robot().tipText->text(), "技能安装成功");
}

}  // namespace
