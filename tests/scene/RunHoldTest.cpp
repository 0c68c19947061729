// What a held run (level-up cards, the pause, death) stops, in the real game scene: found in
// play, the wave's refresh clock ran on in the pause view, and J / K fired and dashed behind it.
#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "game/flow/RunState.h"
#include "game/hud/UIManger.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

using sd::Key;

class RunHoldTest : public sd::test::ShipSceneTest {};

TEST_F(RunHoldTest, TheWavesRefreshClockWaitsWhileTheRunIsHeld) {
    startRun();
    int refreshes = 0;
    auto sub = RunState::events().subscribe<FightIdle>(RunListener::Tests,
                                                      [&](const FightIdle&) { ++refreshes; });
    pm().EmenyTimer = 0;
    UIManger::instance->onMenuButton();  // the pause view
    ASSERT_TRUE(gm().isStopGame);
    seconds(12.0f);
    EXPECT_EQ(refreshes, 0) << "a pause of 12 s does not replace the wave";
    EXPECT_LT(pm().EmenyTimer, 0.05f);

    UIManger::instance->onMenuButton();  // closed: the clock goes on
    ASSERT_FALSE(gm().isStopGame);
    seconds(10.5f);
    EXPECT_EQ(refreshes, 1) << "ten quiet seconds of play do";
}

TEST_F(RunHoldTest, FireAndDashKeysDoNothingWhileTheRunIsHeld) {
    struct Case {
        const char* name;
        void (*hold)(sd::test::ShipSceneTest&);
    };
    const Case cases[] = {
        {"level-up cards", [](sd::test::ShipSceneTest&) { UIManger::instance->showBufView(); }},
        {"pause", [](sd::test::ShipSceneTest&) { UIManger::instance->onMenuButton(); }},
        {"stopGame", [](sd::test::ShipSceneTest&) { RunState::current()->stopGame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        c.hold(*this);
        frames(2);
        ASSERT_TRUE(gm().isStopGame);
        const int before = flightsStarted();
        const float top = pm().initMaxSpped;
        sd::InputInjector::tapKey(Key::J);
        frames(2);
        sd::InputInjector::tapKey(Key::K);
        frames(2);
        EXPECT_EQ(flightsStarted(), before) << "no bullet hangs at the muzzle";
        EXPECT_FLOAT_EQ(pm().initMaxSpped, top) << "no dash";
    }

    // Released, the same keys act.
    startRun();
    const int before = flightsStarted();
    sd::InputInjector::tapKey(Key::J);
    frames(2);
    EXPECT_GT(flightsStarted(), before);
    sd::InputInjector::tapKey(Key::K);
    frames(1);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 12.0f);
}

}  // namespace
