// Routines and delayed calls.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

// Offers one routine per behaviour under test. Log lines carry the frame number where the exact
// frame matters.
class Host : public Behaviour {
public:
    std::vector<std::string> log;

    Routine ticker(int n) {
        for (int i = 0; i < n; ++i) {
            // Logged before the wait, so the first tick falls in the frame that starts the
            // routine.
            log.push_back("tick" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
            co_await nextFrame();
        }
        log.push_back("done");
    }
    Routine waiter(float t) {
        co_await seconds(t);
        log.push_back("waited@" + std::to_string(Time::frameCount()));
    }
    Routine child() {
        log.push_back("child-begin");
        co_await seconds(0.5f);
        log.push_back("child-end");
    }
    Routine parent() {
        log.push_back("parent-begin");
        // The parent is suspended until the child has run to its end, then goes on in the same
        // frame.
        co_await child();
        log.push_back("parent-end");
    }
    Routine forever() {
        for (;;) {
            // Counted before the wait: the total is 1 as soon as the routine starts and grows by
            // one per second.
            ++loops;
            co_await seconds(1.0f);
        }
    }
    Routine selfDeactivate() {
        co_await nextFrame();
        // A running coroutine cannot be torn down from inside its own body, so the end takes
        // effect at the next co_await.
        entity().setActive(false);  // ends this very routine
        log.push_back("after-deactivate");  // still runs to the next suspension point
        co_await nextFrame();
        log.push_back("never");
    }
    Routine thrower() {
        // Waits first, so that the exception comes from the frame loop and not from startRoutine.
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
    int loops = 0;
};

class RoutineTest : public test::EngineFixture {
protected:
    // Both belong to the scene, which the fixture builds anew for each test.
    Host* host = nullptr;
    Entity* entity = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        makeScene([this](Scene& s) {
            entity = &s.createEntity("host");
            host = &entity->addComponent<Host>();
        });
        // One frame makes the host started and sets the frame count to 1, the base for numbers
        // such as "tick0@1".
        frames(1);
    }
};

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWaitThenOncePerFrame) {
    host->startRoutine(host->ticker(3));
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick0@1"}));
    // Three ticks need three waits, so "done" comes in frame 4, one frame after the last tick.
    frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick0@1", "tick1@2", "tick2@3", "done"}));
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, SecondsWaitForSimulatedTime) {
    host->startRoutine(host->waiter(1.0f));  // at frame 1, t = 1/60
    // Frame 60 is 59/60 s after the start, one frame short.
    frames(59);
    EXPECT_TRUE(host->log.empty());
    frames(1);  // frame 61: exactly one second later
    EXPECT_EQ(host->log, (std::vector<std::string>{"waited@61"}));
    host->log.clear();
    host->startRoutine(host->waiter(0.0f));
    EXPECT_TRUE(host->log.empty());  // zero seconds still waits for the next frame
    frames(1);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
    host->startRoutine(host->parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    // This is the fixture's helper, which advances frames, not the awaitable used inside Host.
    seconds(0.5f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end",
                                                   "parent-end"}));
}

TEST_F(RoutineTest, StopByHandleAndUntil) {
    auto h = host->startRoutine(host->forever());
    EXPECT_TRUE(host->isRoutineRunning(h));
    seconds(2.05f);
    // Counted at 0, 1 and 2 s; the extra 0.05 s keeps the check clear of the exact boundary.
    EXPECT_EQ(host->loops, 3);
    host->stopRoutine(h);
    EXPECT_FALSE(host->isRoutineRunning(h));
    seconds(3);
    EXPECT_EQ(host->loops, 3);

    bool flag = false;
    int after = 0;
    // A static function with parameters, because these are copied into the coroutine's frame. The
    // captures of a lambda would stay in the lambda object, which may be gone when the routine
    // resumes.
    struct U {
        static Routine run(bool* f, int* a) {
            co_await until([f] { return *f; });
            ++*a;
        }
    };
    host->startRoutine(U::run(&flag, &after));
    frames(5);
    EXPECT_EQ(after, 0);
    // The condition is polled once per frame, so the change is noticed in the next one.
    flag = true;
    frames(1);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingDoesNot) {
    host->startRoutine(host->forever());
    host->setEnabled(false);
    seconds(1.01f);
    // A disabled behaviour's routine keeps running: one count at the start and one after a second.
    EXPECT_EQ(host->loops, 2);
    host->setEnabled(true);
    entity->setActive(false);
    EXPECT_EQ(host->runningRoutineCount(), 0);
    // Reactivating does not resume the ended routine; it would have to be started again.
    entity->setActive(true);
    seconds(3);
    EXPECT_EQ(host->loops, 2);
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnEntity) {
    host->startRoutine(host->selfDeactivate());
    frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"after-deactivate"}));
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveEntityIsRefused) {
    entity->setActive(false);
    auto h = host->startRoutine(host->ticker(2));
    // The handle is empty and not even the part before the first wait has run.
    EXPECT_FALSE(h);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, AnExceptionEndsItsRoutineOnlyAndIsLogged) {
    LogCapture log;
    host->startRoutine(host->thrower());
    // Started after the thrower, so it would be cut off if the exception escaped its own routine.
    host->startRoutine(host->forever());
    EXPECT_NO_THROW(frames(1));
    EXPECT_TRUE(log.contains("异常：boom"));
    EXPECT_EQ(host->runningRoutineCount(), 1);
    seconds(1.05f);
    EXPECT_EQ(host->loops, 2);
}

TEST_F(RoutineTest, InvokeByNameCancelAndRepeat) {
    std::vector<std::string> fired;
    host->invoke("closeWudi", 0.5f, [&] { fired.push_back("closeWudi@" + std::to_string(Time::frameCount())); });
    EXPECT_TRUE(host->isInvoking("closeWudi"));
    EXPECT_FALSE(host->isInvoking("other"));
    seconds(0.5f);  // frames 2..31: due at 1/60 + 0.5 = frame 31
    EXPECT_EQ(fired, (std::vector<std::string>{"closeWudi@31"}));
    EXPECT_FALSE(host->isInvoking("closeWudi"));

    host->invoke("a", 1.0f, [&] { fired.push_back("a"); });
    // Cancelled before it is due, so the later count still holds just the first call.
    host->cancelInvoke("a");
    seconds(1.1f);
    EXPECT_EQ(fired.size(), 1u);

    int n = 0;
    // First call after 0.1 s, then one each 0.25 s; the fifth, at 1.1 s, lies outside the second
    // that is run.
    host->invokeRepeating("r", 0.1f, 0.25f, [&] { ++n; });
    seconds(1.0f);  // 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(n, 4);
    // Without a name it cancels whatever is pending on this behaviour.
    host->cancelInvoke();
    seconds(1.0f);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, InvokesSurviveDeactivationUnlessScopedToTheActivation) {
    int plain = 0, scoped = 0;
    host->invoke("plain", 0.2f, [&] { ++plain; });
    host->invoke("scoped", 0.2f, [&] { ++scoped; }, InvokeScope::Activation);
    // Off and on again before the calls are due. The scoped one is dropped for good at the
    // deactivation, while the plain one keeps its time and fires.
    entity->setActive(false);
    entity->setActive(true);  // a new "flight"
    seconds(0.5f);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(scoped, 0);
}

TEST_F(RoutineTest, InvokesEndWithTheBehaviour) {
    int n = 0;
    host->invoke("x", 0.2f, [&] { ++n; });
    // The entity is freed at the end of the next frame, well before the 0.2 s are up, and the
    // pending call goes with it.
    entity->destroy();
    seconds(0.5f);
    EXPECT_EQ(n, 0);
}

}  // namespace
