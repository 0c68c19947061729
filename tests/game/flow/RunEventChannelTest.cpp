// The run's event channel: rank order whatever the subscription order, nested publishes,
// unsubscribing during a dispatch, subscriptions outliving the channel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/RunEventChannel.h"
#include "game/flow/RunEvents.h"

namespace {

// Each test builds its own channel and lets the handlers append to a list or raise a counter, so
// order and number of calls can be compared once publish returns. The rank passed to subscribe
// decides who runs first, and publish runs the handlers before it returns. The Subscription handed
// back must be kept, because the handler stays registered no longer than that object does.
TEST(RunEventChannel, HandlersRunInRankOrderThenSubscriptionOrder) {
    RunEventChannel ch;
    std::vector<std::string> calls;
    // Subscribed in the "wrong" order on purpose: the robot woke first.
    auto robot = ch.subscribe<EnemyDestroyed>(RunListener::Robot,
                                              [&](const EnemyDestroyed&) { calls.push_back("robot"); });
    auto hud = ch.subscribe<EnemyDestroyed>(RunListener::Hud,
                                            [&](const EnemyDestroyed&) { calls.push_back("hud"); });
    auto waves = ch.subscribe<EnemyDestroyed>(
        RunListener::WaveDirector, [&](const EnemyDestroyed&) { calls.push_back("waves"); });
    auto combos = ch.subscribe<EnemyDestroyed>(
        RunListener::Combos, [&](const EnemyDestroyed&) { calls.push_back("combos"); });
    // Shares its rank with hud, so subscription order alone puts hud2 after it.
    auto hud2 = ch.subscribe<EnemyDestroyed>(RunListener::Hud,
                                             [&](const EnemyDestroyed&) { calls.push_back("hud2"); });
    // Listens to another event type, so it is neither called here nor part of the count of 5.
    auto other = ch.subscribe<ShipHurt>(RunListener::Ship, [&](const ShipHurt&) { calls.push_back("x"); });
    ch.publish(EnemyDestroyed{});
    EXPECT_EQ(calls, (std::vector<std::string>{"combos", "waves", "hud", "hud2", "robot"}));
    EXPECT_EQ(ch.subscriberCount<EnemyDestroyed>(), 5);
}

TEST(RunEventChannel, NestedPublishIsDispatchedInsideTheOuterOne) {
    RunEventChannel ch;
    std::vector<std::string> calls;
    auto waves = ch.subscribe<EnemyDestroyed>(RunListener::WaveDirector, [&](const EnemyDestroyed&) {
        calls.push_back("kill");
        // Runs the robot's handler before returning, which puts "cleared 3" between the two kill
        // entries and ahead of hud, although Robot ranks after Hud.
        ch.publish(SectorCleared{3, {}});
        calls.push_back("kill done");
    });
    auto robot = ch.subscribe<SectorCleared>(RunListener::Robot, [&](const SectorCleared& e) {
        calls.push_back("cleared " + std::to_string(e.lv));
    });
    auto hud = ch.subscribe<EnemyDestroyed>(RunListener::Hud,
                                            [&](const EnemyDestroyed&) { calls.push_back("hud"); });
    ch.publish(EnemyDestroyed{});
    EXPECT_EQ(calls, (std::vector<std::string>{"kill", "cleared 3", "kill done", "hud"}));
}

TEST(RunEventChannel, UnsubscribingDuringADispatchSkipsTheHandlerAtOnce) {
    RunEventChannel ch;
    int later = 0, added = 0;
    // Declared before the first handler, which captures both by reference and acts on them while
    // the channel is dispatching.
    RunEventChannel::Subscription b, c;
    auto a = ch.subscribe<RunHeld>(RunListener::Ship, [&](const RunHeld&) {
        b.reset();
        // The check keeps the second publish from replacing the handler added by the first, so
        // added ends at 1.
        if (!c.active()) c = ch.subscribe<RunHeld>(RunListener::Tests, [&](const RunHeld&) { ++added; });
    });
    b = ch.subscribe<RunHeld>(RunListener::Hud, [&](const RunHeld&) { ++later; });
    ch.publish(RunHeld{});
    EXPECT_EQ(later, 0);
    EXPECT_EQ(added, 0) << "a handler added during a dispatch waits for the next publish";
    ch.publish(RunHeld{});
    EXPECT_EQ(added, 1);
}

TEST(RunEventChannel, SubscriptionsEndWithTheirOwnerAndSurviveTheChannel) {
    auto ch = std::make_unique<RunEventChannel>();
    int calls = 0;
    {
        auto sub = ch->subscribe<RunReleased>(RunListener::Hud, [&](const RunReleased&) { ++calls; });
        ch->publish(RunReleased{});
    }
    // The inner subscription has left its scope, so this publish reaches nobody and the counter
    // stays at 1.
    ch->publish(RunReleased{});
    EXPECT_EQ(calls, 1);
    auto sub = ch->subscribe<RunReleased>(RunListener::Hud, [&](const RunReleased&) { ++calls; });
    // Moving carries the registration over and leaves the source inactive.
    RunEventChannel::Subscription moved = std::move(sub);
    EXPECT_FALSE(sub.active());
    EXPECT_TRUE(moved.active());
    ch.reset();
    EXPECT_FALSE(moved.active());
    moved.reset();  // harmless after the channel is gone
}

}  // namespace
