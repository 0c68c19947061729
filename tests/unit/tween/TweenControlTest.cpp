// Callbacks, pause/play, kill, complete, restart, and the safety of handles.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "tests/unit/tween/TweenFixture.h"

using namespace sd;

namespace {

// Runs single tweens on the fixture's entity `e` and checks what each control call does to the
// animated value, the handle's state and the order of callbacks. Tests make a tween, step time
// with frames() or seconds() at 60 frames per second, act through the handle, then compare. Tests
// that care about order pass the tween through logged(), which fills the shared `log`; the last
// test uses a component whose coroutine waits for a tween.
class TweenControlTest : public test::TweenFixture {
protected:
    std::vector<std::string> log;
    Tween logged(Tween t) {
        return t.onStart([this] { log.push_back("start"); })
            .onStep([this] { log.push_back("step"); })
            .onComplete([this] { log.push_back("complete"); })
            .onKill([this] { log.push_back("kill"); });
    }
};

TEST_F(TweenControlTest, CallbacksComeInOrderOnce) {
    int updates = 0;
    logged(Tweens::moveX(*e, 1.0f, 0.5f).setLoops(2)).onUpdate([&] { ++updates; });
    // Two loops of 0.5 s need only one second; the extra second would expose callbacks that fire
    // again after the end.
    seconds(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 60);  // one per frame over the second
}

TEST_F(TweenControlTest, PauseHoldsAndPlayGoesOnFromThere) {
    Tween t = Tweens::moveX(*e, 1.0f, 1.0f).setEase(Ease::Linear);
    frames(30);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    EXPECT_TRUE(t.isActive());
    // Paused frames must not count: 30 frames moved x to 0.5, and another 30 would otherwise
    // finish the tween here.
    frames(30);
    EXPECT_NEAR(x(*e), 0.5f, 1e-5f);
    t.play();
    frames(30);
    EXPECT_EQ(x(*e), 1.0f);
    EXPECT_FALSE(t.isActive());
    t.togglePause();  // harmless on a dead handle
}

TEST_F(TweenControlTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    Tween a = logged(Tweens::moveX(*e, 1.0f, 1.0f).setEase(Ease::Linear));
    frames(30);
    a.kill();
    EXPECT_FALSE(a.isActive());
    EXPECT_NEAR(x(*e), 0.5f, 1e-5f);
    // A plain kill reports neither step nor complete, while kill(true) below reports both before
    // kill.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "kill"}));

    log.clear();
    Tween b = logged(Tweens::moveY(*e, 2.0f, 1.0f));
    frames(10);
    b.kill(true);
    EXPECT_EQ(e->position().y, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    frames(60);
    EXPECT_EQ(e->position().y, 2.0f);
}

TEST_F(TweenControlTest, CompleteOfAnEndlessLoopEndsTheCurrentLoop) {
    Tween t = logged(Tweens::moveX(*e, 1.0f, 1.0f).setLoops(-1, LoopType::Yoyo));
    // Yoyo runs the second loop from 1 back to 0, so completing it lands on 0, not on the target
    // 1.
    seconds(1.5f);  // in the second, backwards loop
    t.complete();
    EXPECT_EQ(x(*e), 0.0f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(log.back(), "kill");
    EXPECT_EQ(log[log.size() - 2], "complete");
}

TEST_F(TweenControlTest, RestartRewindAndGoTo) {
    // Without autoKill off the handle would die at the end, and the calls below would have nothing
    // to act on.
    Tween t = Tweens::moveX(*e, 4.0f, 1.0f).setEase(Ease::Linear).setAutoKill(false);
    seconds(1.0f);
    EXPECT_TRUE(t.isComplete());
    EXPECT_TRUE(t.isActive());  // kept: autoKill off
    EXPECT_EQ(x(*e), 4.0f);
    t.restart();
    EXPECT_EQ(x(*e), 0.0f);
    EXPECT_TRUE(t.isPlaying());
    frames(15);
    EXPECT_NEAR(x(*e), 1.0f, 1e-5f);
    // goTo takes seconds: 0.75 of a 1 s linear move to 4 gives 3.
    t.goTo(0.75f);
    EXPECT_NEAR(x(*e), 3.0f, 1e-5f);
    // Unlike restart, rewind also stops the tween, so the ten frames after it leave x at 0.
    t.rewind();
    EXPECT_EQ(x(*e), 0.0f);
    EXPECT_FALSE(t.isPlaying());
    frames(10);
    EXPECT_EQ(x(*e), 0.0f);
    t.kill();
}

TEST_F(TweenControlTest, HandlesOfDeadTweensStayDeadWhenTheirSlotIsReused) {
    Tween old = Tweens::moveX(*e, 1.0f, 0.1f);
    seconds(0.2f);
    ASSERT_FALSE(old.isActive());
    // Make enough tweens to reuse the old slot; the old handle must not see them.
    std::vector<Tween> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(Tweens::moveY(*e, 1.0f, 5.0f));
    EXPECT_FALSE(old.isActive());
    // If any of these calls reached a new tween through the reused slot, the isPlaying and count
    // checks below would fail.
    old.kill();
    old.pause();
    old.setLoops(3).onComplete([] { FAIL(); });
    for (const Tween& t : fresh) EXPECT_TRUE(t.isPlaying());
    EXPECT_EQ(Tweens::count(*e), 8);
    // A default handle is inactive and safe too.
    Tween none;
    EXPECT_FALSE(none.isActive());
    none.complete();
    EXPECT_EQ(none.elapsed(), 0.0f);
}

TEST_F(TweenControlTest, CallbacksMayKillTheirOwnTweenAndMakeNewOnes) {
    Tween t;
    Tween next;
    // The callback captures `t` and `next` by reference, so both are declared before it and
    // outlive the frames that run it.
    t = Tweens::moveX(*e, 1.0f, 1.0f).onUpdate([&] {
        if (t.elapsed() >= 0.5f) {
            t.kill();
            next = Tweens::moveY(*e, 1.0f, 0.5f).setEase(Ease::Linear);
        }
    });
    // Elapsed time reaches 0.5 s on the last of these frames, so the kill and the new tween both
    // happen there.
    frames(30);
    EXPECT_FALSE(t.isActive());
    ASSERT_TRUE(next.isActive());
    // The new tween started in the same frame, at time 0.
    EXPECT_EQ(e->position().y, 0.0f);
    frames(30);
    EXPECT_EQ(e->position().y, 1.0f);
}

TEST_F(TweenControlTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    LogCapture capture;
    Tweens::moveX(*e, 1.0f, 0.5f).onStep([] { throw std::runtime_error("坏了"); });
    seconds(0.6f);
    EXPECT_TRUE(capture.contains("坏了"));
    EXPECT_EQ(x(*e), 1.0f);
    // A throwing setter kills its tween (it would throw every frame).
    Tween bad = Tweens::to(
        *e, [] { return 0.0f; }, [](float) { throw std::runtime_error("写"); }, 1.0f, 1.0f);
    frames(2);
    EXPECT_FALSE(bad.isActive());
    EXPECT_TRUE(capture.contains("写"));
}

class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    // The handle is taken by value, so the coroutine keeps its own copy while suspended.
    Routine waitFor(Tween t) {
        co_await tweenDone(t);
        log.push_back("done@" + std::to_string(Time::frameCount()));
    }
};

TEST_F(TweenControlTest, RoutinesAwaitTweens) {
    auto& w = e->addComponent<Waiter>();
    long end = 0;
    Tween t = Tweens::moveX(*e, 1.0f, 0.5f).onComplete([&] { end = Time::frameCount(); });
    w.startRoutine(w.waitFor(t));
    seconds(1.0f);
    // Routines run before tweens in a frame: the routine goes on in the frame after.
    EXPECT_EQ(w.log, (std::vector<std::string>{"done@" + std::to_string(end + 1)}));

    // A killed tween ends the wait too (nothing waits forever).
    Tween k = Tweens::moveX(*e, 1.0f, 5.0f);
    w.startRoutine(w.waitFor(k));
    // These frames let the routine reach its wait before the kill; one more frame is then enough
    // to resume it.
    frames(3);
    k.kill();
    frames(1);
    EXPECT_EQ(w.log.size(), 2u);
}

}  // namespace
