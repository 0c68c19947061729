// The simulated rewarded video: the reward only after a full play, event order, delivery on
// the main thread at drain, and the overlay hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/MainThread.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "tests/support/EngineFixture.h"

using namespace sd;
using Type = RewardedVideoEvent::Type;

namespace {

// Keeps the per-frame times apart from the open and close calls, so a test can compare the calls
// exactly without knowing how many frames were drawn.
class RecordingOverlay : public RewardedVideoOverlay {
public:
    std::vector<std::string> calls;
    std::vector<double> remaining;
    void open(SimulatedRewardedVideo&, const std::string& id) override {
        calls.push_back("open " + id);
    }
    void update(double r) override { remaining.push_back(r); }
    void close() override { calls.push_back("close"); }
};

class RewardedVideoTest : public test::EngineFixture {
protected:
    std::unique_ptr<SimulatedRewardedVideo> ads;
    std::vector<std::string> events;
    Subscription sub;

    void SetUp() override {
        EngineFixture::SetUp();
        // The listener below expects delivery on the main thread, so the test's own thread must be
        // bound as that first. Clearing the queue drops work an earlier test may have left.
        MainThread::bindCurrentThread();
        MainThread::clear();
        makeScene();
        ads = std::make_unique<SimulatedRewardedVideo>();
        // Events are stored as text, "reward" or "play failed: no video ready", so type, error and
        // order can be compared together. The returned subscription must be kept, since resetting
        // it ends delivery.
        sub = ads->listen([this](const RewardedVideoEvent& e) {
            EXPECT_TRUE(MainThread::isMainThread());
            events.push_back(std::string(RewardedVideoEvent::name(e.type)) +
                             (e.error.empty() ? "" : ": " + e.error));
        });
        ads->initialise("app", "key");
    }
    void TearDown() override {
        // The listener writes to this fixture, so it is disconnected before the provider goes and
        // before the base class tears down the engine.
        sub.reset();
        ads.reset();
        MainThread::clear();
        EngineFixture::TearDown();
    }
    // Frames with the app loop's drain after each, for about `s` seconds.
    void play(double s) {
        // Adding 0.5 rounds to the nearest frame at 60 per second, so a product that lands just
        // under a whole number does not lose one: 4.9 seconds are 294 frames.
        int n = static_cast<int>(s * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Events are queued and reach the listener here, so frames without a drain would leave
            // the list empty.
            MainThread::drain();
        }
    }
    // Clears the events at the end so that "loaded" does not appear in the lists the tests
    // compare. The ASSERT leaves this helper only; the calling test carries on.
    void loadAndWait(const std::string& id) {
        ads->load(id);
        play(ads->options().loadSeconds);
        ASSERT_TRUE(ads->isReady(id));
        events.clear();
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

}  // namespace

TEST_F(RewardedVideoTest, FullPlayRewardsOnceThenClosesWhenThePlayerCloses) {
    auto overlay = std::make_shared<RecordingOverlay>();
    ads->setOverlay(overlay);
    loadAndWait("home");
    ads->show("home");
    EXPECT_TRUE(events.empty());  // never inside the call
    play(4.9);
    EXPECT_EQ(events, (std::vector<std::string>{"play start"}));
    // The video lasts 5 seconds. The 4.9 seconds before stop just short of that and these 12
    // frames take it to 5.1, so the end and the reward must both fall in this step.
    play(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "play end", "reward"}));
    EXPECT_TRUE(ads->playing());  // the panel waits for the close button
    play(1.0);
    EXPECT_EQ(count("reward"), 1);
    ads->close();
    // close() only queues its event; the drain delivers it.
    MainThread::drain();
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "play end", "reward", "closed"}));

    EXPECT_EQ(overlay->calls, (std::vector<std::string>{"open home", "close"}));
    ASSERT_FALSE(overlay->remaining.empty());
    EXPECT_DOUBLE_EQ(overlay->remaining.front(), 5.0);
    // Going through the times backwards in ascending order means that the time left never rose
    // from one frame to the next.
    EXPECT_TRUE(std::is_sorted(overlay->remaining.rbegin(), overlay->remaining.rend()));
    EXPECT_EQ(overlay->remaining.back(), 0.0);
    EXPECT_FALSE(ads->isReady("home"));  // used up: the next video needs another load
}

TEST_F(RewardedVideoTest, ClosingEarlyGrantsNothing) {
    loadAndWait("revive");
    ads->setOverlay(std::make_shared<RecordingOverlay>());
    ads->show("revive");
    play(4.9);
    ads->close();
    // Takes the clock to 6.9 seconds, well past the full length, so a countdown still running
    // after the close would show up as a reward.
    play(2.0);
    EXPECT_EQ(events, (std::vector<std::string>{"play start", "closed"}));
    ads->click();  // after closing nothing more happens
    ads->close();
    play(0.1);
    EXPECT_EQ(count("reward"), 0);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RewardedVideoTest, WithoutAnOverlayTheVideoClosesItselfAfterTheReward) {
    loadAndWait("skin");
    ads->show("skin");
    // Clicked before any frame has run, yet the event must still come after "play start", because
    // events keep the order they were queued in.
    ads->click();
    play(5.1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"play start", "clicked", "play end", "reward", "closed"}));
    EXPECT_FALSE(ads->playing());
}

TEST_F(RewardedVideoTest, LoadingAndShowingEdgeCases) {
    ads->show("none");  // nothing requested
    ads->load("p", {{"Scenario", "p"}});
    ads->show("p");  // still loading: plays once loaded
    ads->show("p");  // the second press while waiting changes nothing
    play(0.5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"play failed: no video ready", "loaded", "play start"}));
    EXPECT_EQ(ads->lastExtras("p").at("Scenario"), "p");
    ads->load("q");
    play(0.5);
    // p is still playing, so this show is refused. A refusal must not use up the loaded video,
    // which the isReady check below confirms.
    ads->show("q");
    play(0.1);
    EXPECT_EQ(events.back(), "play failed: a video is already playing");
    EXPECT_TRUE(ads->isReady("q"));  // still there for later

    SimulatedRewardedVideo fresh;
    std::vector<std::string> freshEvents;
    Subscription s = fresh.listen([&](const RewardedVideoEvent& e) {
        freshEvents.push_back(std::string(RewardedVideoEvent::name(e.type)) + ": " + e.error);
    });
    fresh.load("x");  // not initialised
    fresh.initialise("app", "key");
    // Set after the load of x, so the two failures have different causes and show which load gave
    // which error.
    fresh.options().failLoads = true;
    fresh.load("y");
    fresh.options().loadSeconds = 0.0;
    // These frames also drain the events of the second provider, since the main-thread queue is
    // shared.
    play(0.6);
    EXPECT_EQ(freshEvents, (std::vector<std::string>{"load failed: not initialised",
                                                     "load failed: simulated load failure"}));
}

TEST_F(RewardedVideoTest, DroppedListenersAndProvidersHearNothing) {
    loadAndWait("home");
    ads->show("home");
    sub.reset();  // the home screen went away
    // The video runs to its end with nobody listening, and its reward is not kept for a later
    // listener.
    play(5.1);
    EXPECT_TRUE(events.empty());

    // A provider destroyed with events still queued: they are dropped, not delivered to a
    // dead object.
    auto other = std::make_unique<SimulatedRewardedVideo>();
    int heard = 0;
    Subscription s = other->listen([&](const RewardedVideoEvent&) { ++heard; });
    other->load("x");  // LoadFailed queued (not initialised)
    // The provider goes before the drain and before its subscription, so both the queued event and
    // the subscription outlive it.
    other.reset();
    MainThread::drain();
    EXPECT_EQ(heard, 0);
}

TEST_F(RewardedVideoTest, TheDefaultProviderIsTheSimulatedOne) {
    RewardedVideo::install(nullptr);
    // A pointer cast gives null for another provider type, so the check fails cleanly instead of
    // throwing.
    EXPECT_NE(dynamic_cast<SimulatedRewardedVideo*>(&RewardedVideo::provider()), nullptr);
    // The provider is shared by the whole program, so the default is put back for the tests that
    // follow.
    RewardedVideo::install(nullptr);
}
