// The home screen's settings panel in the real scene: the three-way screen size (stored as 1,
// 2, 3 and saved at each press, the chosen button inverted), shake and flashes, the volumes
// reaching the audio groups, the choice of the older home screen, and the panel worked by
// touch, keyboard and gamepad.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/extras/MainPingmuSet.h"
#include "game/extras/PlayerSetView.h"
#include "game/home/MainMenuView.h"
#include "game/home/NewMainMenuView.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"
#include "tests/game_support/GameSceneFixture.h"
#include "tests/game_support/SceneShot.h"

namespace {

using sd::InputInjector;
using sd::Key;

// Drives the settings panel inside the loaded home scene and checks a change in up to three
// places: the shared profile objects, the look of the widgets, and the copy read back through
// SaveSystem. A profile is written before the scene loads, and two frames run before a test
// touches it. The view accessors look up the active scene at each call, so they still work after a
// test loads the scene again. The two stored helpers replace the shared objects before reading, so
// a value left in memory cannot pass for a saved one.
class HomeSettingsTest : public sd::test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        writeProfile(true);
        load("新主界面");
        frames(2);
    }
    NewMainMenuView& home() { return *NewMainMenuView::instance; }
    PlayerSetView& view() { return *sd::SceneManager::active()->findComponent<PlayerSetView>(true); }
    MainPingmuSet& sizes() { return *sd::SceneManager::active()->findComponent<MainPingmuSet>(true); }
    bool panelShown() { return home().pingmuSetPanel && home().pingmuSetPanel->activeInHierarchy(); }
    // The panel is only checked once the 2.6 s are over. A failed ASSERT in here ends this helper
    // alone; the calling test runs on.
    void openSettings() {
        home().pingmuSetButton->press();
        seconds(2.6f);  // the shutters close and open
        ASSERT_TRUE(panelShown());
    }
    // Compares only the red channels, exactly: 1 on the button's image and 0 on its label. The
    // label must be the button's first child and carry a Text.
    static bool inverted(sd::ui::Button* b) {
        auto* img = b->entity().getComponent<sd::ui::Image>();
        auto* label = b->entity().child(0)->getComponent<sd::ui::Text>();
        return img->color().r == 1 && label->color().r == 0;
    }
    /// What the settings file holds, read as a new launch reads it.
    double storedScreenSize() {
        // The freshly loaded GameSet stays in place as the shared one, so a size that was set but
        // not saved is gone after this call.
        GameSet::resetShared();
        SaveSystem::Instance().forgetReads();
        SaveSystem::Instance().Load_Game_Set();
        return GameSet::Instance().ScreenSize;
    }
    // Unlike storedScreenSize, this puts the values in memory back. `now` has to be a copy,
    // because the reset that follows wipes the shared object.
    PlayerPrefs storedPrefs() {
        const PlayerPrefs now = PlayerPrefs::Instance();
        PlayerPrefs::resetShared();
        SaveSystem::Instance().Load_Player_Prefs();
        const PlayerPrefs read = PlayerPrefs::Instance();
        PlayerPrefs::setPlayerPrefs(now);
        return read;
    }
    void key(Key k) {
        InputInjector::tapKey(k);
        frames(1);
    }
};

TEST_F(HomeSettingsTest, TheSideButtonOpensThePanelAndEscClosesIt) {
    openSettings();
    EXPECT_EQ(home().robotText->text(), "屏幕设置");
    EXPECT_EQ(home().PostionInfoText->text(), "");
    key(Key::Escape);
    seconds(2.6f);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(home().deskIcons->activeInHierarchy());
    // Gamepad B closes it too.
    openSettings();
    // The button is held for one frame and then released, so the press is seen and does not stay
    // down for later steps.
    InputInjector::gamepadButton(1, true);
    frames(1);
    InputInjector::gamepadButton(1, false);
    seconds(2.6f);
    EXPECT_FALSE(panelShown());
}

TEST_F(HomeSettingsTest, EachSizeButtonStoresItsPlaceAndIsShownInverted) {
    openSettings();
    MainPingmuSet& s = sizes();
    // Pressing `xiao` twice shows that a chosen button stays chosen instead of toggling off; the
    // last case goes from 3 straight back to 1.
    struct Case {
        sd::ui::Button* button;
        double stored;
    } cases[] = {{s.da, 1}, {s.zhong, 2}, {s.xiao, 3}, {s.xiao, 3}, {s.da, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        c.button->press();
        frames(1);
        // Memory is checked before the file, since storedScreenSize replaces the shared object
        // this line reads.
        EXPECT_EQ(GameSet::Instance().ScreenSize, c.stored);
        EXPECT_EQ(storedScreenSize(), c.stored) << "saved at once";
        for (sd::ui::Button* b : s.buttons) EXPECT_EQ(inverted(b), b == c.button);
    }
}

// One continuous pass down the rows, in which each block starts on the row the previous one left:
// 0 size, 1 shake, 2 flashes, 3 music, 4 effects. A row added or moved shifts the keys that
// follow.
TEST_F(HomeSettingsTest, KeysMoveRowToRowAndChangeTheHighlightedValue) {
    openSettings();
    PlayerSetView& v = view();
    ASSERT_EQ(v.focus(), 0);
    key(Key::Right);  // no size stored yet: the first one
    EXPECT_EQ(GameSet::Instance().ScreenSize, 1);
    key(Key::Right);
    EXPECT_EQ(GameSet::Instance().ScreenSize, 2);

    key(Key::Down);  // shake
    // Shake moves in halves: two presses take it from 1 to 0.5 and then to 0, which is button 0.
    key(Key::Left);
    EXPECT_EQ(PlayerPrefs::Instance().screenShake, 0.5);
    key(Key::Left);
    EXPECT_EQ(PlayerPrefs::Instance().screenShake, 0);
    EXPECT_TRUE(inverted(v.shakeButtons[0]));
    key(Key::Down);  // flashes
    key(Key::Enter);  // steps on, wrapping round from full to off
    EXPECT_EQ(PlayerPrefs::Instance().flashEffects, 0);
    // Read back with no wait: these stepped choices are saved at the press, while a volume is
    // saved after a delay.
    EXPECT_EQ(storedPrefs().screenShake, 0);
    EXPECT_EQ(storedPrefs().flashEffects, 0);

    key(Key::Down);  // music
    key(Key::Left);
    key(Key::Left);
    // Two steps of a tenth from 1.0. The tolerance is there because tenths are not exact in
    // binary.
    EXPECT_NEAR(PlayerPrefs::Instance().musicVolume, 0.8, 1e-6);
    EXPECT_EQ(v.musicValue->text(), "80%");
    // What reaches the group is the product of the player's volume and the engine's own setting,
    // so an engine setting of 0.5 would give 0.4.
    EXPECT_NEAR(sd::Audio::groupVolume(sd::AudioGroup::Music), 0.8f * sd::Settings::current().musicVolume, 1e-5);
    seconds(PlayerSetView::kSaveDelay + 0.1f);
    EXPECT_NEAR(storedPrefs().musicVolume, 0.8, 1e-6) << "saved once the slider rests";

    // The stick moves the highlight too, once per push.
    InputInjector::gamepadStick({0, -1});
    // Held for three frames, the stick still moves just one row, from 3 to 4. It must return to
    // the centre before it counts as a new push.
    frames(3);
    InputInjector::gamepadStick({0, 0});
    frames(1);
    EXPECT_EQ(v.focus(), 4);  // effects
    InputInjector::gamepadStick({-1, 0});
    frames(1);
    InputInjector::gamepadStick({0, 0});
    frames(1);
    EXPECT_NEAR(PlayerPrefs::Instance().effectsVolume, 0.9, 1e-6);
    EXPECT_NEAR(sd::Audio::groupVolume(sd::AudioGroup::Effects), 0.9f * sd::Settings::current().effectsVolume, 1e-5);

    // Up from the top wraps to the way back; Enter there closes the panel.
    key(Key::Down);
    key(Key::Down);
    // Two steps down from row 4 reach row 6, so this expects seven rows with the way back as the
    // last.
    EXPECT_EQ(v.focus(), v.rowCount() - 1);
    key(Key::Enter);
    seconds(2.6f);
    EXPECT_FALSE(panelShown());
    EXPECT_NEAR(storedPrefs().effectsVolume, 0.9, 1e-6) << "closing saves what was pending";
}

TEST_F(HomeSettingsTest, TheStoredChoicesShowWhenThePanelOpens) {
    GameSet::Instance().ScreenSize = 3;
    SaveSystem::Instance().Save_Game_Set(GameSet::Instance());
    PlayerPrefs p;
    p.screenShake = 0.5;
    p.musicVolume = 0.3;
    p.classicHome = false;
    SaveSystem::Instance().Save_Player_Prefs(p);
    // SetUp has already loaded this scene with other values; the second load makes the panel show
    // the saved ones without any press.
    load("新主界面");
    frames(2);
    openSettings();
    EXPECT_TRUE(inverted(sizes().xiao));
    EXPECT_FALSE(inverted(sizes().da));
    EXPECT_TRUE(inverted(view().shakeButtons[1]));
    EXPECT_TRUE(inverted(view().classicButtons[0]));
    EXPECT_FLOAT_EQ(view().musicSlider->value(), 0.3f);
    EXPECT_EQ(view().musicValue->text(), "30%");
    sd::test::shootScene("home_settings");
}

TEST_F(HomeSettingsTest, TheOlderHomeScreenIsChosenAndLeftAgain) {
    openSettings();
    view().classicButtons[1]->press();
    EXPECT_TRUE(storedPrefs().classicHome);
    seconds(1.5f);  // the pop-up, then the home scene opens again
    frames(2);
    // The reload swaps which of the two views has an instance. It is an ASSERT because the pointer
    // is used below.
    ASSERT_NE(MainMenuView::instance, nullptr);
    EXPECT_EQ(NewMainMenuView::instance, nullptr);
    seconds(1.0f);
    sd::test::shootScene("home_classic");
    // And back, from the older screen's own button.
    MainMenuView::instance->newHomeButton->press();
    EXPECT_FALSE(storedPrefs().classicHome);
    seconds(1.5f);
    frames(2);
    EXPECT_NE(NewMainMenuView::instance, nullptr);
    EXPECT_EQ(MainMenuView::instance, nullptr);
}

}  // namespace
