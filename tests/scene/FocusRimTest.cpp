// The keyboard and gamepad highlights of every screen that has one, in the real scenes: a
// player who only touches never sees them, a key or the stick brings the highlight of the
// focused item, a touch puts it away again without changing what is focused. Screenshots go to
// <build>/focus_*.png.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/SimulatedVideoOverlay.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/extras/PlayerSetView.h"
#include "game/home/MenuManger.h"
#include "game/home/NewMainMenuView.h"
#include "game/hud/UIManger.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/SpaceConsoleManger.h"
#include "game/narrative/TermailButton.h"
#include "game/narrative/TerminalFocus.h"
#include "tests/scene/HudTestKit.h"

namespace sd::test {
namespace {

class FocusRimTest : public HudSceneFixture {
protected:
    void TearDown() override {
        RewardedVideo::install(nullptr);
        HudSceneFixture::TearDown();
    }

    // The highlight of the video panel's focused part: its one shown "Focus" rim.
    static Entity* videoRim() {
        Scene* s = SceneManager::active();
        Entity* root = s ? s->find(SimulatedVideoOverlay::kCanvasName) : nullptr;
        if (!root) return nullptr;
        for (Entity* d : root->descendants(true))
            if (d->name() == "Focus" && d->activeSelf()) return d;
        return nullptr;
    }
    static Entity* terminalRim() {
        auto* focus = ConsoleManger::instance ? ConsoleManger::instance->entity().getComponent<TerminalFocus>() : nullptr;
        return focus && focus->focused() ? focus->focused()->focusRing : nullptr;
    }
};

TEST_F(FocusRimTest, TouchHidesTheHighlightAndKeysOrTheStickShowItOnTheFocusedItem) {
    struct Screen {
        const char* name;
        std::function<void()> open;
        std::function<Entity*()> rim;        // the highlight of the focused item
        std::function<Entity*()> neutral;    // a widget a tap on changes nothing
        Key move;                            // moves the focus one item on
        std::function<bool()> moved;         // the key reached the screen and moved its focus
    };
    const Screen screens[] = {
        {"pause",
         [this] {
             startRun();
             UIManger::instance->showStopView();
             seconds(0.5f);
         },
         [] { return UIManger::instance->stopView->getComponent<MenuManger>()->focusMarker; },
         [] { return &UIManger::instance->stopView->getComponent<MenuManger>()->showText->entity(); },
         Key::Right, [] { return UIManger::instance->stopView->getComponent<MenuManger>()->focused() == 1; }},
        {"station",
         [this] {
             startQuietRun();
             ConsoleManger::instance->ShowSpaceStationView();
             seconds(0.8f);
         },
         terminalRim, [] { return &SpaceConsoleManger::instance->stateText->entity(); }, Key::Right,
         [] { return terminalRim() && terminalRim()->parent()->name() != "Ct5"; }},
        {"video",
         [this] {
             SimulatedRewardedVideoOptions o;
             o.loadSeconds = 0.1;
             o.playSeconds = 30.0;
             auto v = std::make_unique<SimulatedRewardedVideo>(o);
             v->setOverlay(std::make_shared<SimulatedVideoOverlay>());
             SimulatedRewardedVideo& video = *v;
             RewardedVideo::install(std::move(v));
             startQuietRun();
             video.initialise("app", "key");
             video.load("focus");
             seconds(0.3f);
             video.show("focus");
             seconds(0.3f);
             ASSERT_TRUE(video.playing());
         },
         videoRim,
         [] {
             Entity* root = SceneManager::active()->find(SimulatedVideoOverlay::kCanvasName);
             return root ? root->findPath("Dim/Hint") : nullptr;
         },
         Key::Right,
         [] {
             auto& v = static_cast<SimulatedRewardedVideo&>(RewardedVideo::provider());
             return std::static_pointer_cast<SimulatedVideoOverlay>(v.overlay())->focus() ==
                    SimulatedVideoOverlay::Focus::Close;
         }},
        {"settings",
         [this] {
             writeProfile(true);
             load("新主界面");
             frames(2);
             NewMainMenuView::instance->pingmuSetButton->press();
             seconds(2.6f);  // the shutters close and open
             ASSERT_TRUE(NewMainMenuView::instance->pingmuSetPanel->activeInHierarchy());
         },
         [] { return SceneManager::active()->findComponent<PlayerSetView>(true)->focusMarker; },
         [] { return NewMainMenuView::instance->pingmuSetPanel->findPath("框/标题"); },
         Key::Down, [] { return SceneManager::active()->findComponent<PlayerSetView>(true)->focus() == 1; }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        RewardedVideo::install(nullptr);  // no video of an earlier case over this screen
        Input::reset();                   // a phone: nothing but taps so far
        s.open();
        if (HasFatalFailure()) return;
        Entity* rim = s.rim();
        ASSERT_NE(rim, nullptr);
        ASSERT_TRUE(rim->activeInHierarchy()) << "the screen keeps a focus for the keys";
        EXPECT_FALSE(ui::FocusRim::drawn(*rim)) << "never seen by a player who has only touched";
        shoot(std::string("focus_") + s.name + "_touch_960x540");

        // The first key press shows the highlight where the key put the focus.
        InputInjector::tapKey(s.move);
        frames(2);
        rim = s.rim();
        ASSERT_NE(rim, nullptr);
        EXPECT_TRUE(ui::FocusRim::drawn(*rim));
        EXPECT_TRUE(s.moved()) << "the key also did what it always did";
        shoot(std::string("focus_") + s.name + "_keys_960x540");

        // A tap that presses nothing puts it away; the focus stays where the keys left it.
        Entity* neutral = s.neutral();
        ASSERT_NE(neutral, nullptr);
        tap(*neutral);
        frames(1);
        EXPECT_EQ(s.rim(), rim) << "a touch does not move the focus";
        EXPECT_TRUE(rim->activeInHierarchy());
        EXPECT_FALSE(ui::FocusRim::drawn(*rim));

        // The gamepad's stick brings it back (and steps on, as it always has).
        InputInjector::gamepadStick(s.move == Key::Down ? Vec2{0, -1} : Vec2{1, 0});
        frames(1);
        InputInjector::gamepadStick({});
        frames(1);
        ASSERT_NE(s.rim(), nullptr);
        EXPECT_TRUE(ui::FocusRim::drawn(*s.rim()));
    }
}

}  // namespace
}  // namespace sd::test
