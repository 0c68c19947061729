// The kill-streak display in the real game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/GameManger.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/KillSystemManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

class ComboTest : public sd::test::HudSceneFixture {
protected:
    KillSystemManger& combo() { return *KillSystemManger::instance; }
    float numberX() { return combo().killText->entity().localPosition().x; }
    std::string number() { return combo().killText->text(); }
};

TEST_F(ComboTest, TheSceneStartsWithAStreakOfOneThatBreaksEightSecondsAfterItsPop) {
    writeProfile(true);
    load("SampleScene");
    frames(1);
    GameManger::instance->cancelInvoke("StartNewGameScance");  // no fight: nothing hits the ship
    // One combo in the scene, and it is the one with the HUD's number and icon.
    EXPECT_EQ(sd::SceneManager::active()->findComponents<KillSystemManger>(true).size(), 1u);
    ASSERT_NE(combo().killText, nullptr);
    EXPECT_EQ(combo().nowKill, 1);
    EXPECT_EQ(number(), "1");
    EXPECT_TRUE(combo().killIcon->entity().activeSelf());
    seconds(0.6f);
    EXPECT_NEAR(numberX(), 1.0f, 1e-3f);
    EXPECT_NEAR(combo().killText->entity().localScale().x, 3.5f, 1e-3f);
    EXPECT_TRUE(combo().isTimer);
    seconds(1.6f);  // the icon's 1.8 s fade after the pop, then it hides
    EXPECT_FALSE(combo().killIcon->entity().activeSelf());
    seconds(6.3f);  // 8.5 s in all: 8 s after the pop ended
    EXPECT_EQ(combo().nowKill, 0);
    seconds(0.7f);
    EXPECT_NEAR(numberX(), 83.7f, 1e-3f);  // slid out past the screen's edge
}

TEST_F(ComboTest, KillsFiveSecondsApartKeepGrowingAndALongerGapBreaks) {
    startQuietRun();
    combo().addKill();
    const int start = combo().nowKill;
    seconds(5.0f);
    combo().addKill();
    seconds(5.0f);
    combo().addKill();
    EXPECT_EQ(combo().nowKill, start + 2);
    EXPECT_EQ(number(), std::to_string(start + 2));
    seconds(8.0f);  // the pop ends 0.22 s after the kill: not yet 8 s without one
    EXPECT_EQ(combo().nowKill, start + 2);
    seconds(0.4f);
    EXPECT_EQ(combo().nowKill, 0);
    EXPECT_EQ(number(), std::to_string(start + 2));  // the last streak slides away as it was
}

TEST_F(ComboTest, AHitBreaksTheStreakAtOnceEvenWithAShieldUp) {
    startQuietRun();
    combo().addKill();
    combo().addKill();
    ASSERT_GT(combo().nowKill, 0);
    PlayerManger& ship = *PlayerManger::instance;
    ship.openShield();
    const float hp = ship.HP;
    ship.redureHP(1);
    EXPECT_EQ(combo().nowKill, 0);
    EXPECT_FALSE(ship.isExistShield);
    EXPECT_EQ(ship.HP, hp);
    seconds(0.7f);
    EXPECT_NEAR(numberX(), 83.7f, 1e-3f);
}

TEST_F(ComboTest, AKillRightAfterAHitShowsTheNewStreak) {
    startQuietRun();
    PlayerManger::instance->redureHP(1);  // the number starts sliding out (0.6 s)
    seconds(0.1f);
    combo().addKill();
    seconds(0.7f);
    EXPECT_EQ(combo().nowKill, 1);
    EXPECT_NEAR(numberX(), 1.0f, 1e-3f);  // in, not slid out by the hit's slower slide
}

TEST_F(ComboTest, AKillDuringThePopRestartsTheClock) {
    startQuietRun();
    combo().addKill();
    seconds(0.3f);  // popped: the clock runs (the settle is still playing)
    ASSERT_TRUE(combo().isTimer);
    ASSERT_GT(combo().killTime, 0.0f);
    combo().addKill();
    EXPECT_FALSE(combo().isTimer);
    EXPECT_EQ(combo().killTime, 0.0f);
    seconds(8.1f);  // 8.1 s after the second kill, 7.88 s after its pop
    EXPECT_GT(combo().nowKill, 0);
    seconds(0.3f);
    EXPECT_EQ(combo().nowKill, 0);
}

TEST_F(ComboTest, AfterABreakTheSlideOutRepeatsEveryEightSeconds) {
    startQuietRun();
    seconds(8.5f);  // the opening streak broke
    ASSERT_EQ(combo().nowKill, 0);
    combo().killText->entity().setLocalPosition({1, 0, 0});
    seconds(8.2f);
    EXPECT_NEAR(numberX(), 83.7f, 1e-3f);  // slid out again
    EXPECT_EQ(combo().nowKill, 0);
    EXPECT_TRUE(combo().isTimer);
    combo().clearKillTime();
    EXPECT_FALSE(combo().isTimer);
    EXPECT_EQ(combo().killTime, 0.0f);
}

// Long streaks stay whole on the screen at every aspect: the number's digits (not its rect,
// which is wider than one digit) at the height of the pop and at rest lie inside the screen, a
// number that fits rests where it always did, and a broken streak still slides fully out of
// sight, whatever its width.
TEST_F(ComboTest, ALongStreakStaysWholeOnTheScreenAndStillSlidesAway) {
    struct Case {
        int width, height;
    } screens[] = {{1280, 720}, {2340, 1080}, {1024, 768}, {960, 540}};
    // The digits' span on the screen, pixels: from the rect's left edge (the pivot) as wide as
    // the text lays out, at the number's current scale.
    auto digits = [this](float& x0, float& x1) {
        sd::ui::Text& t = *combo().killText;
        const auto c = sd::ui::RectTransform::of(t.entity())->worldCorners();
        const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
        const float perUnit = (right - left) / sd::ui::RectTransform::of(t.entity())->rect().width;
        x0 = left;
        x1 = left + t.preferredWidth() * perUnit;
    };
    for (const Case& sc : screens) {
        const std::string tag = std::to_string(sc.width) + "x" + std::to_string(sc.height);
        SCOPED_TRACE(tag);
        sd::Screen::setSize(sc.width, sc.height);
        startQuietRun();
        seconds(0.6f);
        EXPECT_NEAR(numberX(), 1.0f, 1e-3f) << "one digit rests where it always did";
        combo().nowKill = 122;
        combo().addKill();
        ASSERT_EQ(number(), "123");
        seconds(0.22f);  // the height of the pop
        EXPECT_NEAR(combo().killText->entity().localScale().x, KillSystemManger::kPopScale, 0.05f);
        float x0 = 0, x1 = 0;
        digits(x0, x1);
        EXPECT_GE(x0, 0.0f);
        EXPECT_LE(x1, static_cast<float>(sc.width)) << "the pop clips at the right edge";
        if (sc.width == 1280) shoot("combo_pop_123_" + tag);
        seconds(0.5f);  // settled
        EXPECT_NEAR(combo().killText->entity().localScale().x, KillSystemManger::kRestScale, 1e-3f);
        digits(x0, x1);
        EXPECT_LE(x1, static_cast<float>(sc.width)) << "the rest clips at the right edge";
        if (sc.width == 2340) shoot("combo_rest_123_" + tag);

        // The streak breaks: the same slide to the same place, its first digit past the edge.
        combo().stopKill();
        seconds(0.7f);
        EXPECT_NEAR(numberX(), 83.7f, 1e-3f);
        digits(x0, x1);
        EXPECT_GT(x0, static_cast<float>(sc.width)) << "a long streak slides fully out of sight";
    }
}

}  // namespace
