// The rewarded video's panel worked by keys and gamepad in the real scenes where the game shows
// it: the revival on the game-over view, the home screen's daily sign-in and the skin carousel's
// unlock. The screens under the panel never see its keys: Enter (the game-over view's "home",
// the sign-in's confirm) and Esc / B (the HUD's pause, the dialogs' way back, the game-over
// view's revive) pressed on the panel do nothing below, in that frame or the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudTestKit.h"
#include "engine/ads/SimulatedVideoOverlay.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/ui/Ui.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/hud/DeadView.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/hud/UIManger.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "game/run/GameManger.h"
#include "game/ship/PlayerManger.h"

namespace sd::test {
namespace {

class VideoOverlayKeysTest : public HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        SimulatedRewardedVideoOptions o;
        o.loadSeconds = 0.2;
        o.playSeconds = 3.0;
        auto v = std::make_unique<SimulatedRewardedVideo>(o);
        v->setOverlay(std::make_shared<SimulatedVideoOverlay>());  // as the game has it
        video = v.get();
        RewardedVideo::install(std::move(v));
    }
    void TearDown() override {
        RewardedVideo::install(nullptr);
        HudSceneFixture::TearDown();
    }
    void profile(bool tutorialDone, const std::string& name = "按键员") {
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = tutorialDone;
        g.playerName = name;
        SaveSystem::Instance().Save_Game_Data(g);
    }
    static void key(Key k) { InputInjector::tapKey(k); }
    static void pad(int b) {
        InputInjector::gamepadButton(b, true);
        InputInjector::gamepadButton(b, false);
    }
    SimulatedVideoOverlay& overlay() { return *std::static_pointer_cast<SimulatedVideoOverlay>(video->overlay()); }
    bool panelShown() { return overlay().isShowing(); }
    static int savedCoins() {
        PlayerData::resetShared();
        SaveSystem::Instance().Load_Player_Data();
        return PlayerData::Instance().coin;
    }

    SimulatedRewardedVideo* video = nullptr;
};

TEST_F(VideoOverlayKeysTest, TheRevivalVideoKeepsItsKeysFromTheGameOverViewAndTheHud) {
    profile(true);
    load("SampleScene");
    seconds(1.5f);
    PlayerManger::instance->HP = 0;
    PlayerManger::instance->redureHP(1);
    seconds(DeadView::kJamSeconds + 1.0f);
    GameOverViewEffect& view = *GameOverViewEffect::instance;
    ASSERT_TRUE(view.entity().activeInHierarchy());

    // B (as R) asks for the revival video; the panel takes the input.
    pad(Input::kPadB);
    seconds(0.5f);
    ASSERT_TRUE(video->playing());
    ASSERT_TRUE(panelShown());
    shoot("video_revive_960x540");  // the rim on the video, the key line at the foot

    // Enter and A are the game-over view's "home": on the panel they only click the video.
    key(Key::Enter);
    frames(1);
    pad(Input::kPadA);
    seconds(0.2f);
    EXPECT_EQ(SceneManager::activeName(), "SampleScene");
    EXPECT_TRUE(video->playing());

    // B on the panel skips the video: no revival, and no second video from the view's B.
    pad(Input::kPadB);
    seconds(0.5f);
    EXPECT_FALSE(video->playing());
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(RunState::current()->isDead);
    EXPECT_EQ(view.rewardsGranted(), 0);
    EXPECT_FALSE(UIManger::instance->isStopView) << "Esc/B never reached the HUD's pause";

    // Again, to its end: the rim is on the close button and A collects; the revival came
    // with the reward, and that A does not take the revived pilot home.
    key(Key::R);
    seconds(0.5f);
    ASSERT_TRUE(panelShown());
    seconds(3.2f);
    EXPECT_FALSE(RunState::current()->isDead) << "revived at the reward";
    EXPECT_EQ(overlay().focus(), SimulatedVideoOverlay::Focus::Close);
    ASSERT_TRUE(panelShown()) << "the panel waits for its close";
    pad(Input::kPadA);
    seconds(0.5f);
    EXPECT_FALSE(video->playing());
    EXPECT_EQ(SceneManager::activeName(), "SampleScene");
    EXPECT_EQ(view.rewardsGranted(), 1);
    EXPECT_FALSE(UIManger::instance->isStopView);

    // The screens have the keys back: Esc pauses the revived run.
    key(Key::Escape);
    frames(2);
    EXPECT_TRUE(UIManger::instance->isStopView);
}

TEST_F(VideoOverlayKeysTest, TheSignInVideoKeepsItsKeysFromTheDialogUnderIt) {
    profile(true);
    load(RunState::kHomeScene);
    seconds(4.0f);
    NewMainMenuView& home = *NewMainMenuView::instance;
    tap(home.qiandaoButton->entity());
    ASSERT_TRUE(home.qiandaoView->activeSelf());

    // Enter confirms the dialog: the video starts, and the same Enter presses nothing on it.
    key(Key::Enter);
    seconds(0.5f);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(overlay().focus(), SimulatedVideoOverlay::Focus::Video);

    // Esc closes the video before its end; the dialog under it (whose way back is Esc) stays.
    key(Key::Escape);
    seconds(0.3f);
    EXPECT_FALSE(video->playing());
    EXPECT_TRUE(home.qiandaoView->activeSelf());
    EXPECT_EQ(savedCoins(), 0);

    // Enter again, played to its end, and Enter on the panel closes it: one credit, and the
    // dialog did not see the Enter (it would start another video).
    key(Key::Enter);
    seconds(0.5f);
    ASSERT_TRUE(panelShown());
    seconds(3.2f);
    key(Key::Enter);
    seconds(0.5f);
    EXPECT_FALSE(video->playing());
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(home.signInRewards, 1);
    EXPECT_EQ(savedCoins(), 100);
    EXPECT_EQ(home.popText->text(), "获得金币100！");
    seconds(1.0f);
    EXPECT_FALSE(video->playing()) << "no second video from the panel's Enter";
}

TEST_F(VideoOverlayKeysTest, TheSkinVideoKeepsItsKeysFromTheHangarUnderIt) {
    profile(true);
    load(RunState::kHomeScene);
    seconds(4.0f);
    NewMainMenuView& home = *NewMainMenuView::instance;
    key(Key::C);  // the hangar, on the carousel: its page two offers the video
    seconds(2.4f);
    ASSERT_TRUE(home.hangarOpen());
    key(Key::Enter);
    seconds(0.8f);
    ASSERT_TRUE(panelShown());

    // Esc skips the video; the hangar (whose way back is Esc) stays open.
    key(Key::Escape);
    seconds(0.5f);
    EXPECT_FALSE(video->playing());
    EXPECT_TRUE(home.hangarOpen());
    EXPECT_FALSE(GameData::Instance().skin1);

    // Watched to the end and closed with B: the skin is unlocked, the hangar still open.
    key(Key::Enter);
    seconds(0.8f);
    ASSERT_TRUE(panelShown());
    seconds(3.2f);
    pad(Input::kPadB);
    seconds(0.5f);
    EXPECT_FALSE(video->playing());
    EXPECT_TRUE(GameData::Instance().skin1);
    EXPECT_TRUE(home.hangarOpen());
}

}  // namespace
}  // namespace sd::test
