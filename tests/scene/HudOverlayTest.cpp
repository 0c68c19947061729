// The HUD's overlays in the real game scene: the sector banner, the scan line's timing, the
// border effects, the death's jam and dead view, the pause view's closing, the restriction
// device (in the tutorial and when it runs out), the layout panel under a dragging finger,
// the tip strips and the hit strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/exploration/SigalPoint.h"
#include "game/flow/RunState.h"
#include "game/hud/DeadView.h"
#include "game/hud/LayoutPanel.h"
#include "game/hud/PauseView.h"
#include "game/hud/ScanLine.h"
#include "game/hud/ScreenBorder.h"
#include "game/hud/SectorBanner.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/hud/XianzhiDevice.h"
#include "game/narrative/AiRobot.h"
#include "game/run/GameManger.h"
#include "game/ship/AudioManger.h"
#include "game/ship/CameraManger.h"
#include "game/ship/PlayerManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

// Runs the HUD's overlays in a loaded game scene and checks that they appear, move and go at the
// right moments. A typical test starts a run or loads the scene, triggers an overlay through
// UIManger, advances the game with seconds() or frames(), then reads the entities directly. Timed
// steps are checked in pairs, just before and just after the expected moment, so the waits in a
// test add up and changing one shifts the checks after it. The helpers reach the scene through the
// static instances, so a scene must be loaded before they are used.
class HudOverlayTest : public sd::test::HudSceneFixture {
protected:
    // Looks the instance up on each call instead of keeping a reference, so a test that loads the
    // scene again does not go on using the HUD of the earlier load.
    UIManger& ui() { return *UIManger::instance; }
    GameManger& gm() { return *GameManger::instance; }
    // Returns the live component, not a copy, so a reference taken once shows the colour as it
    // changes during an effect.
    sd::ui::Image& borderImage() {
        return *ui().screenBorder->screenBorder->getComponent<sd::ui::Image>();
    }
    // A null entity and an entity without a Text both read as an empty string, so a failed lookup
    // shows up as a text mismatch and not as a crash.
    static std::string textOf(sd::Entity* e) {
        auto* t = e ? e->getComponent<sd::ui::Text>() : nullptr;
        return t ? t->text() : std::string();
    }
};

TEST_F(HudOverlayTest, TheBannerSweepsOpenShowsTheSectorAndGoesAfterItsTime) {
    startQuietRun();
    seconds(2.0f);  // the first sector's banner has come and gone
    SectorBanner& banner = *ui().sectorBanner;
    // The banner must be down before the first case, or the "still sweeping open" check below
    // would see the old one.
    ASSERT_FALSE(banner.banner->activeSelf());
    struct Case {
        const char* content;
        int type;
        const char* shown;
        // Type 0 shows the content with the caption. Type 1 shows the fixed collection text
        // without it and ignores the content, which is why both "07" and an empty string are
        // tried.
        bool caption;
    } cases[] = {{"07", 0, "07", true}, {"07", 1, "采集区", false}, {"", 1, "采集区", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ui().showBanner(c.content, c.type);
        seconds(0.1f);
        EXPECT_FALSE(banner.banner->activeSelf()) << "still sweeping open";
        // The entity is still inactive here, yet its scale has already left zero: the sweep runs
        // before the banner is switched on.
        EXPECT_GT(banner.banner->localScale().x, 0.0f);
        seconds(0.25f);
        EXPECT_TRUE(banner.banner->activeSelf());
        EXPECT_NEAR(banner.banner->localScale().x, 0.99116f, 1e-3f);
        EXPECT_EQ(textOf(banner.banner->child(0)), c.shown);
        EXPECT_EQ(textOf(banner.banner->child(1)), "");
        EXPECT_EQ(banner.caption->activeSelf(), c.caption);
        seconds(1.1f);
        EXPECT_TRUE(banner.banner->activeSelf());
        // The waits add up to 0.1 + 0.25 + 1.1 = 1.45 s with the banner still up, and 1.6 s with
        // it gone. With a hold of 1.2 s, the sweep therefore has to end between 0.25 and 0.4 s,
        // and the check at 0.35 s narrows that further.
        seconds(0.15f);
        EXPECT_FALSE(banner.banner->activeSelf()) << "1.2 s after it was up";
    }
}

TEST_F(HudOverlayTest, AScanRunsForItsFullChoreographyWithTheShipSlowed) {
    startRun();
    // Declared before the subscriptions because the handlers capture them by reference; locals are
    // destroyed in reverse order, so the counters outlive the handles.
    int finished = 0, swept = 0;
    auto s1 = RunState::events().subscribe<ScanFinished>(RunListener::Tests,
                                                         [&](const ScanFinished&) { ++finished; });
    auto s2 = RunState::events().subscribe<ScanSwept>(RunListener::Tests,
                                                      [&](const ScanSwept&) { ++swept; });
    PlayerManger& ship = *PlayerManger::instance;
    const float speed = ship.maxSpeed;
    ASSERT_NE(SigalPoint::instance, nullptr);
    // Set by hand so that the false read after the start can come only from the scan.
    SigalPoint::instance->isMove = true;
    ui().StartScanLine();
    EXPECT_FALSE(SigalPoint::instance->isMove) << "the signal point stops drifting when the scan starts";
    EXPECT_TRUE(ui().isScanLineing()) << "a second signal point is ignored from now on";
    // The slowdown is expected in the same call, before a frame has passed.
    EXPECT_FLOAT_EQ(ship.maxSpeed, 2.0f);
    seconds(1.2f);
    EXPECT_GT(ui().scanLine->scanLine->localPosition().y, 200.0f) << "the line runs up first";
    seconds(1.4f);  // 2.6 s: the line is down, the curtain has arrived
    EXPECT_NEAR(ui().scanLine->scanLine->localPosition().y, -245.0f, 1.0f);
    // The swept event comes when the line is down, well ahead of the finished event. Counting both
    // shows that neither is sent twice up to the point of its check.
    EXPECT_EQ(swept, 1);
    EXPECT_TRUE(ui().isScanLineing());
    seconds(1.6f);  // 4.2 s
    EXPECT_TRUE(ui().isScanLineing());
    EXPECT_EQ(finished, 0);
    // The curtain arrives at about 2.6 s and the scan ends 1.8 s later, at 4.4 s. The check at 4.2
    // s must still find it running, so a shorter ending would fail there.
    seconds(0.2f);  // 4.4 s: 1.8 s after the curtain arrived
    EXPECT_FALSE(ui().isScanLineing());
    EXPECT_EQ(finished, 1);
    EXPECT_GT(ship.maxSpeed, 2.0f) << "full speed again";
    (void)speed;
}

TEST_F(HudOverlayTest, BorderEffectsFlashRedShakeAndGreenDoesNothing) {
    startQuietRun();
    sd::ui::Image& img = borderImage();
    sd::Entity& border = *ui().screenBorder->screenBorder;
    // White is the resting colour that the later checks compare against, so it has to hold before
    // the first effect.
    ASSERT_EQ(img.color(), sd::Color::white());

    ui().ScreenBorderEffect(BorderEffectType::Green);
    frames(5);
    EXPECT_EQ(img.color(), sd::Color::white());
    // The colour alone could hide an effect that had not yet shown, so the tween count confirms
    // that nothing was started on the border.
    EXPECT_EQ(sd::Tweens::count(border), 0) << "Green changes nothing";

    ui().ScreenBorderEffect(BorderEffectType::Red);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(img.color().r, 1.0f);
    // White and red share a full red channel, so the drop in green is what tells the flash from
    // the resting colour.
    EXPECT_LT(img.color().g, 0.8f) << "red during the flash";
    seconds(0.15f);
    EXPECT_EQ(img.color(), sd::Color::white()) << "white again after 0.2 s";

    ui().ScreenBorderEffect(BorderEffectType::Sharke);
    seconds(0.15f);
    EXPECT_NE(border.localEulerAngles().z, 0.0f) << "shaking";
    seconds(0.6f);
    EXPECT_FLOAT_EQ(border.localEulerAngles().z, 0.0f);
    // The HUD's root must be level as well, since a leftover tilt there would turn the whole HUD.
    EXPECT_FLOAT_EQ(ui().entity().localEulerAngles().z, 0.0f);
}

TEST_F(HudOverlayTest, TheDeadViewOpensASecondAfterDeathBehindTheJam) {
    // Both profiles go through the same opening and closing; they differ in what the robot says.
    // The scene is loaded anew for each, so the second pass does not inherit the first one's
    // death.
    for (bool tutorialDone : {true, false}) {
        SCOPED_TRACE(tutorialDone ? "past the tutorial" : "in the tutorial");
        writeProfile(tutorialDone);
        load("SampleScene");
        seconds(1.5f);
        DeadView& dead = *ui().deadView;
        // Drops whatever the robot said while the scene started, so the counts below cover the
        // lines that follow the death.
        AiRobot::instance->lastChat.clear();
        ui().showDeadView();
        EXPECT_TRUE(gm().isDead);
        EXPECT_TRUE(gm().isStopGame);
        EXPECT_TRUE(dead.jamEffectView->activeSelf());
        EXPECT_FALSE(dead.deadView->activeSelf());
        seconds(0.9f);
        EXPECT_FALSE(dead.deadView->activeSelf());
        // 0.9 s is too early and 1.05 s is late enough, which brackets the one-second jam. The jam
        // goes off as the dead view comes on.
        seconds(0.15f);
        EXPECT_FALSE(dead.jamEffectView->activeSelf());
        EXPECT_TRUE(dead.deadView->activeSelf());
        EXPECT_TRUE(ui().screenBackground_break->activeSelf());
        EXPECT_EQ(ui().screenBackground_break->getComponent<sd::ui::Image>()->color(),
                  sd::Color(0, 0, 0, 1));
        EXPECT_FALSE(ui().handleShown);
        if (tutorialDone) {
            // The robot's parting line, any of the pool but its last.
            const auto& pool = AiRobot::instance->deadStr;
            // An assertion, not an expectation, because the lines below index the first entry and
            // would read past the end of an empty list.
            ASSERT_EQ(AiRobot::instance->lastChat.size(), 1u);
            const auto at = std::find(pool.begin(), pool.end(), AiRobot::instance->lastChat[0].str);
            EXPECT_NE(at, pool.end()) << AiRobot::instance->lastChat[0].str;
            EXPECT_NE(at, pool.end() - 1) << "the last line is never drawn";
        } else {
            // No parting line: only the game-over view's two tutorial lines.
            ASSERT_EQ(AiRobot::instance->lastChat.size(), 2u);
            EXPECT_EQ(AiRobot::instance->lastChat[0].str, "本次行动结束！！");
            EXPECT_EQ(AiRobot::instance->lastChat[1].str, "恭喜你获得一个叠加态箱子");
        }

        // The revival takes it all away again.
        ui().hideDeadView();
        // No time passes between hiding the view and these checks, so the revival must undo
        // everything at once and not through a tween.
        EXPECT_FALSE(gm().isDead);
        EXPECT_FALSE(dead.deadView->activeSelf());
        EXPECT_FALSE(ui().screenBackground_break->activeSelf());
        EXPECT_TRUE(ui().handleShown);
    }
}

TEST_F(HudOverlayTest, TheClosedPauseViewStaysOnScreenForASecond) {
    startRun();
    ui().onMenuButton();
    EXPECT_TRUE(ui().stopView->activeSelf());
    EXPECT_TRUE(gm().isStopGame);
    seconds(0.5f);
    ui().onMenuButton();
    // The run resumes at the press itself, while the view stays up for about another second. Code
    // that asks whether the game is paused must therefore not go by whether stopView is active.
    EXPECT_FALSE(gm().isStopGame);
    seconds(0.9f);
    EXPECT_TRUE(ui().stopView->activeSelf()) << "closing";
    seconds(0.15f);
    EXPECT_FALSE(ui().stopView->activeSelf());
    // Reopened during its closing, it stays open.
    ui().onMenuButton();
    seconds(0.5f);
    ui().onMenuButton();
    seconds(0.5f);
    ui().onMenuButton();
    // This is 0.5 + 0.7 = 1.2 s after the second close, past the one second at which that close
    // would have hidden the view. Reopening has to cancel the pending hide, or the view would
    // vanish while the game is paused.
    seconds(0.7f);
    EXPECT_TRUE(ui().stopView->activeSelf());
}

TEST_F(HudOverlayTest, TheTutorialDevicePressResumesAfterItsLinesAndClosesBothPages) {
    writeProfile(false);
    load("SampleScene");
    frames(1);
    ui().showHelpJiaocheng();
    ui().showHelpJiaocheng2();
    gm().stopGame();
    ui().onXianzhiButton();
    // The lines are queued within the press, with no frame in between; the size is asserted first
    // because index 2 is read below.
    ASSERT_EQ(AiRobot::instance->lastChat.size(), 3u);
    EXPECT_EQ(AiRobot::instance->lastChat[0].str, "启动成功");
    EXPECT_EQ(AiRobot::instance->lastChat[2].str, "可以使得飞船在空间中自由行走");
    EXPECT_FALSE(ui().helpSance->activeSelf());
    EXPECT_FALSE(ui().helpSance2->activeSelf());
    EXPECT_TRUE(ui().isXianzhi);
    seconds(1.6f);
    EXPECT_TRUE(gm().isStopGame);
    // The run is still held at 1.6 s and released by 1.75 s, which brackets the 1.7 s delay.
    seconds(0.15f);
    EXPECT_FALSE(gm().isStopGame) << "resumed 1.7 s after the press";
}

TEST_F(HudOverlayTest, TheDeviceSwitchesOnAndOffAndRunningOutSwitchesItOff) {
    startRun();
    XianzhiDevice& device = *ui().xianzhiDevice;
    AudioManger& audio = *AudioManger::instance;
    ui().onXianzhiButton();
    EXPECT_TRUE(ui().isXianzhi);
    EXPECT_TRUE(device.xianzhi->activeSelf());
    EXPECT_LT(sd::Vec3::distance(device.xianzhi->position(), PlayerManger::instance->entity().position()), 0.01f);
    EXPECT_FALSE(CameraManger::instance->istrackPlayer);
    EXPECT_FALSE(ui().screenBorder->waiBiankuang->activeSelf());
    EXPECT_TRUE(audio.xianzhiAudio->entity().activeSelf());

    // Run out, as the ship's countdown ends it: off, normal theme, and the next press starts it.
    ui().hideXianzhiButton();
    ui().showWaiBianKuang();
    // Running out takes three calls: the button, the outer border and the device itself.
    // closeXianzhi must also clear the on state, or the next press would count as switching off.
    ui().closeXianzhi();
    EXPECT_FALSE(ui().isXianzhi);
    EXPECT_FALSE(device.xianzhi->activeSelf());
    EXPECT_TRUE(CameraManger::instance->istrackPlayer);
    EXPECT_FALSE(audio.xianzhiAudio->entity().activeSelf());
    // Calling the handler directly works although the button was hidden above, so the handler
    // itself does not refuse the press.
    ui().onXianzhiButton();
    EXPECT_TRUE(ui().isXianzhi) << "the press after running out switches it on";

    ui().onXianzhiButton();  // and pressing it again switches it off
    EXPECT_FALSE(ui().isXianzhi);
    // Switching off by a press brings the outer border back and disables the button without the
    // separate calls that running out needed.
    EXPECT_TRUE(ui().screenBorder->waiBiankuang->activeSelf());
    EXPECT_FALSE(ui().xianzhiButton->interactable());
}

// The stops 1, 2 and 3 map to 0, 0.5 and 1, that is (stop - 1) / 2. A value below 1, such as 0.4,
// is an older fraction and is kept, so a stored 1 means the first stop and not a full fraction. In
// between, 2.4 goes to stop 2; 9 and -3 are held to the ends. NaN needs its own care, since
// comparisons with it are false and a plain clamp would let it through.
TEST_F(HudOverlayTest, TheLayoutSettingReadsThreeStopsAndOlderFractions) {
    struct Case {
        double stored;
        float match;
    } cases[] = {{1, 0.0f},   {2, 0.5f},  {3, 1.0f},  {0, 0.0f}, {0.4, 0.4f},
                 {2.4, 0.5f}, {9, 1.0f},  {-3, 0.0f}, {std::numeric_limits<double>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FLOAT_EQ(LayoutPanel::matchOf(c.stored), c.match);
    }
}

TEST_F(HudOverlayTest, TheLayoutPanelDoesNotRescaleUnderADraggingFinger) {
    startQuietRun();
    ui().showLayoutPanel();
    frames(2);
    sd::ui::CanvasScaler& scaler = *ui().canvasScaler;
    sd::ui::Slider& slider = *ui().layoutSlider;
    const float before = scaler.matchWidthOrHeight();
    const auto* rt = sd::ui::RectTransform::of(slider.entity());
    const auto c = rt->worldCorners();
    // Opposite corners give the slider's two ends and its middle height; the 4-unit inset keeps
    // the touches inside its edges.
    const sd::Vec2 left{c[0].x + 4, (c[0].y + c[2].y) * 0.5f};
    const sd::Vec2 right{c[2].x - 4, left.y};
    sd::InputInjector::touchDown(1, left);
    frames(1);
    sd::InputInjector::touchMove(1, right);
    frames(2);
    EXPECT_FLOAT_EQ(slider.value(), LayoutPanel::kSmall);
    // The slider's value and caption follow the finger, but the scale waits for the release.
    // Rescaling during the drag would move the slider under the finger and so change the value
    // being dragged.
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight(), before) << "not while the finger is down";
    EXPECT_EQ(textOf(&ui().layoutPanelView->caption->entity()), "界面：小");
    sd::InputInjector::touchUp(1, right);
    frames(2);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight(), 1.0f) << "taken when it lets go";

    // The keyboard moves it a stop at a time and confirms.
    sd::InputInjector::tapKey(sd::Key::Left);
    // A key press has no drag to wait for, so the new stop reaches the scaler without a release.
    frames(2);
    EXPECT_FLOAT_EQ(slider.value(), LayoutPanel::kStandard);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight(), 0.5f);
    sd::InputInjector::tapKey(sd::Key::Enter);
    frames(2);
    EXPECT_FALSE(ui().layoutPanel->activeSelf());
}

TEST_F(HudOverlayTest, TwoTipsInARowSlideInOnceWithTheSecondText) {
    startQuietRun();
    TipDialog& tips = *TipDialog::instance;
    TipLog& strip = *tips.log(TipDialogType::EnemyTip);
    sd::Entity& e = *strip.tipEntity;
    EXPECT_FLOAT_EQ(e.localPosition().x, tips.outX);
    tips.pop("剩余敌人：5", 0.8f, TipDialogType::EnemyTip);
    seconds(0.4f);
    const float halfway = e.localPosition().x;
    tips.pop("剩余敌人：4", 0.8f, TipDialogType::EnemyTip);
    EXPECT_EQ(tips.textOf(TipDialogType::EnemyTip), "剩余敌人：4");
    // The second pop comes 0.4 s into a 0.8 s slide, and this check is at 0.85 s. Had the slide
    // restarted, it would run until 1.2 s and the strip would still be short of inX.
    seconds(0.45f);
    EXPECT_NEAR(e.localPosition().x, tips.inX, 0.5f) << "the first slide went on to its end";
    // Guards the test itself: the strip had not arrived when the second tip came, so the slide
    // really was interrupted.
    EXPECT_NE(halfway, tips.inX);
    EXPECT_EQ(tips.textOf(TipDialogType::SignalTip), "") << "the other kind is untouched";

    tips.closePop(0.5f, TipDialogType::EnemyTip);
    // The flag clears as soon as closing is asked for, half a second before the strip is out.
    EXPECT_FALSE(strip.isOpen);
    seconds(0.55f);
    EXPECT_NEAR(e.localPosition().x, tips.outX, 0.5f);
    tips.closePop(0.5f, TipDialogType::EnemyTip);  // already out: nothing to see
    seconds(0.55f);
    EXPECT_NEAR(e.localPosition().x, tips.outX, 0.5f);
}

TEST_F(HudOverlayTest, AHitDropsTheHitStripInAndItRisesAwayAgain) {
    startQuietRun();
    TipDialog& tips = *TipDialog::instance;
    sd::Entity& strip = *tips.PlayerHP;
    PlayerManger::instance->redureHP(1);
    seconds(0.32f);
    EXPECT_NEAR(strip.localPosition().y, 218.4f, 1.0f);
    seconds(0.42f);
    // At 0.74 s the strip is about 13 units above where it was at 0.32 s, so it is already
    // drifting up before it leaves. These heights depend on the tween's timing as well as its end
    // points, so retiming the strip means new numbers here.
    EXPECT_NEAR(strip.localPosition().y, 231.7f, 1.0f);
    EXPECT_FLOAT_EQ(strip.localScale().x, 1.0f);
    seconds(1.2f);
    EXPECT_NEAR(strip.localPosition().y, tips.hitRestY, 1.0f) << "out of sight again";
}

}  // namespace
