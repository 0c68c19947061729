// The animator: states and transitions on parameters, triggers, exit times, events, clips.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/animator/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

// Runs one callable from inside the frame's update, which lets a test change parameters at the
// moment game code would.
class Hook : public Behaviour {
public:
    std::function<void()> onUpdate;
    void update() override {
        // exchange empties onUpdate before the callable runs, so it fires for one frame only and
        // may itself set onUpdate for the next.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

class AnimatorTest : public test::EngineFixture {
protected:
    // These pointers own nothing: the scene does. build fills them in, so they are valid from
    // build until the fixture resets the engine.
    Scene* scene = nullptr;
    Entity* robot = nullptr;
    Animator* anim = nullptr;
    Hook* hook = nullptr;
    std::vector<std::string> log;

    // Builds the robot's animator (in the scene builder, as content does) and runs one frame.
    void build(const std::function<void(Animator&, Entity&)>& setup) {
        // robot, hook and anim are set before setup runs, so event handlers made there can use
        // them later. The stored builder holds setup by reference, which is good only for the load
        // that makeScene does at once.
        scene = &makeScene([&](Scene& s) {
            robot = &s.createEntity("robot");
            hook = &robot->addComponent<Hook>();
            anim = &robot->addComponent<Animator>();
            setup(*anim, *robot);
        });
        frames(1);
    }
    // The frame number is read when the callable runs, not when mark is called, so a log entry
    // such as half@31 shows when the event fired.
    std::function<void()> mark(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    void inNextUpdate(std::function<void()> f) {
        hook->onUpdate = std::move(f);
        frames(1);
    }
};

TEST_F(AnimatorTest, EntersTheEntryStateAtOnceAndFollowsBoolsBothWays) {
    build([](Animator& a, Entity&) {
        a.addBool("isopen");
        // No entry state is named in these setups, so the first state added becomes the entry.
        a.addState("Closed");
        a.addState("Open");
        a.addTransition("Closed", "Open").when("isopen");
        a.addTransition("Open", "Closed").whenNot("isopen");
    });
    EXPECT_EQ(anim->currentStateName(), "Closed");
    // A parameter set during a frame's update is acted on in that same frame.
    inNextUpdate([&] { anim->setBool("isopen", true); });
    EXPECT_EQ(anim->currentStateName(), "Open");
    frames(5);
    EXPECT_EQ(anim->currentStateName(), "Open");
    inNextUpdate([&] { anim->setBool("isopen", false); });
    EXPECT_EQ(anim->currentStateName(), "Closed");
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatUsesThem) {
    int chats = 0;
    build([&](Animator& a, Entity&) {
        a.addTrigger("chat").addTrigger("signal");
        a.addState("Idle");
        a.addState("Chat").onEnter([&](Animator&) { ++chats; });
        a.addTransition("Idle", "Chat").when("chat");
        a.addTransition("Chat", "Idle").exitTime(0.0f);  // straight back on the next update
    });
    anim->setTrigger("chat");
    anim->setTrigger("signal");  // no transition uses it
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Chat");
    EXPECT_FALSE(anim->getBool("chat"));
    EXPECT_TRUE(anim->getBool("signal"));  // stays set
    // Five frames would carry Idle into Chat again if the trigger were still set, since Chat
    // returns to Idle after one update; chats would then exceed 1.
    frames(5);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(chats, 1);  // consumed: one trigger, one pass
    anim->resetTrigger("signal");
    EXPECT_FALSE(anim->getBool("signal"));
}

TEST_F(AnimatorTest, ExitTimeLeavesWhenTheClipHasPlayedThatFar) {
    build([](Animator& a, Entity&) {
        a.addBool("go");
        a.addState("Intro", AnimationClip(1.0f));
        a.addState("Wait", AnimationClip(0.5f, true));
        a.addState("Next");
        // Exit times count clip lengths, not seconds: 2.0 on the 0.5 s Wait clip is 1 s, or 60
        // frames.
        a.addTransition("Intro", "Wait").exitTime(1.0f);
        // With a condition as well: both are needed.
        a.addTransition("Wait", "Next").when("go").exitTime(2.0f);
    });
    // Entered at frame 1 (time 1/60): reaches 1 s of clip at frame 61.
    frames(59);
    EXPECT_EQ(anim->currentStateName(), "Intro");
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Wait");
    anim->setBool("go", true);
    frames(59);  // two loops of the looping clip take 60 frames
    EXPECT_EQ(anim->currentStateName(), "Wait");
    // Normalized time keeps counting past 1 on a looping clip: 59 / 60 s over 0.5 s is 59 / 30,
    // about 1.97.
    EXPECT_NEAR(anim->normalizedTime(), 59.0f / 30.0f, 1e-4f);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Next");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirOwnState) {
    int enters = 0;
    build([&](Animator& a, Entity&) {
        a.addBool("dead").addBool("run");
        a.addState("Idle");
        a.addState("Run");
        a.addState("Dead").onEnter([&](Animator&) { ++enters; });
        a.addTransition("Idle", "Run").when("run");
        a.addAnyStateTransition("Dead").when("dead");
    });
    anim->setBool("run", true);
    anim->setBool("dead", true);
    // dead stays true for all ten frames, so an any-state transition that re-entered its own state
    // would raise enters each time.
    frames(10);
    EXPECT_EQ(anim->currentStateName(), "Dead");
    EXPECT_EQ(enters, 1);
}

TEST_F(AnimatorTest, IntAndFloatConditionsAndAStateBehaviourThatSetsAParameter) {
    build([](Animator& a, Entity&) {
        a.addInteger("emjoyState").addFloat("speed");
        a.addState("Idle");
        // Each time this state is entered it picks an emote, as a state behaviour does.
        a.addState("Pick").onEnter([](Animator& self) { self.setInteger("emjoyState", 2); });
        a.addState("Emote1");
        a.addState("Emote2");
        a.addState("Fast");
        a.addTransition("Idle", "Pick").whenGreater("speed", 0.5f);
        // Pick waits one update before these are tested; by then its enter handler has set
        // emjoyState to 2, so the first fails and the second leads on to Emote2.
        a.addTransition("Pick", "Emote1").whenEquals("emjoyState", 1);
        a.addTransition("Pick", "Emote2").whenEquals("emjoyState", 2);
        a.addTransition("Emote2", "Fast").whenLess("speed", 0.1f).whenNotEquals("emjoyState", 0);
    });
    anim->setFloat("speed", 0.5f);
    frames(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");  // not greater
    anim->setFloat("speed", 0.6f);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Pick");  // one transition per update
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Emote2");
    anim->setFloat("speed", 0.0f);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "Fast");
    EXPECT_EQ(anim->getInteger("emjoyState"), 2);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirTimes) {
    build([&](Animator& a, Entity&) {
        a.addBool("open");
        AnimationClip once(1.0f);
        once.event(0.0f, mark("begin")).event(0.5f, mark("half")).event(1.0f, "OpenAfter");
        AnimationClip loop(0.5f, true);
        loop.event(0.0f, mark("loop0")).event(0.25f, mark("loop-mid"));
        a.addState("Open", once);
        a.addState("Loop", loop);
        a.addTransition("Open", "Loop").when("open").exitTime(1.0f);
        a.bindEvent("OpenAfter", mark("OpenAfter"));
    });
    // Entered at frame 1: begin at once, half 0.5 s later, the end 1 s later.
    frames(120);
    // The run goes on to frame 121, but the one-shot clip has ended at 61 and holds, so none of
    // its events repeat while open is false.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "half@31", "OpenAfter@61"}));
    log.clear();
    anim->setBool("open", true);
    frames(60);  // entered at frame 122 (time 0); frames up to 181 cover 59 / 60 s
    // Each pass takes 30 frames with the middle event 15 frames in: 122, 137, 152, 167. The third
    // pass would start at 182, just after the last frame, 181.
    EXPECT_EQ(log,
              (std::vector<std::string>{"loop0@122", "loop-mid@137", "loop0@152", "loop-mid@167"}));
}

TEST_F(AnimatorTest, AnEventWithoutAHandlerIsLoggedOnceAndAHandlerMayChangeTheState) {
    LogCapture capture;
    build([&](Animator& a, Entity&) {
        AnimationClip clip(0.2f, true);
        // The three events share one time and fire in the order added, so the unbound name is
        // reported first, then play leaves the state, and the third is dropped.
        clip.event(0.1f, "Nobody")
            .event(0.1f, [this] { anim->play("Other"); })
            .event(0.1f, mark("late"));
        a.addState("Main", clip);
        a.addState("Other");
    });
    frames(30);
    EXPECT_EQ(capture.count("动画事件没有接收者：Nobody"), 1);
    EXPECT_EQ(anim->currentStateName(), "Other");
    EXPECT_TRUE(log.empty());  // events after the switch in the same pass do not fire
}

TEST_F(AnimatorTest, KeyframeTracksInterpolateStepAndHoldTheirEnds) {
    Entity* panel = nullptr;
    // Starts true so that the false key at time 0 has to be written for the check after the first
    // frame to pass.
    bool shown = true;
    build([&](Animator& a, Entity& e) {
        panel = &e.scene().createEntity("panel", &e);
        AnimationClip open(1.0f);
        open.localScale(*panel,
                        {{0.0f, {0, 0, 1}}, {0.5f, {1, 1, 1}}, {1.0f, {2, 2, 1}, Ease::OutQuad}})
            .boolTrack([&](bool b) { shown = b; }, {{0.0f, false}, {0.6f, true}})
            .localPosition(*panel, {{0.0f, {0, 0, 0}}, {1.0f, {0, 10, 0}, Ease::Linear}});
        a.addState("Open", open);
    });
    EXPECT_EQ(panel->localScale(), Vec3(0, 0, 1));  // written at time 0 in its first frame
    EXPECT_FALSE(shown);
    frames(15);  // 0.25 s
    // Halfway between the keys at 0 and 0.5 s the scale is 0.5, and a quarter of the way from 0 to
    // 10 y is 2.5.
    EXPECT_NEAR(panel->localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(panel->localPosition().y, 2.5f, 1e-4f);
    // 15 + 21 = 36 frames, exactly the time of the true key: the flag must already have changed on
    // the key itself.
    frames(21);  // 0.6 s
    EXPECT_TRUE(shown);
    frames(24);  // 1.0 s
    EXPECT_EQ(panel->localScale(), Vec3(2, 2, 1));
    frames(30);
    EXPECT_EQ(panel->localScale(), Vec3(2, 2, 1));  // holds the last key
    EXPECT_EQ(panel->localPosition(), Vec3(0, 10, 0));
}

TEST_F(AnimatorTest, TweenClipsAreDrivenByTheAnimatorAndEndWithTheirState) {
    Entity* dot = nullptr;
    build([&](Animator& a, Entity& e) {
        dot = &e.scene().createEntity("dot", &e);
        a.addBool("stop");
        a.addState("Pulse", AnimationClip::fromTween([dot](Entity&) {
                                return Tweens::localMoveX(*dot, 1.0f, 0.5f).setEase(Ease::Linear);
                            }).setLoop(true));
        a.addState("Still");
        a.addTransition("Pulse", "Still").when("stop");
    });
    frames(15);
    EXPECT_NEAR(dot->localPosition().x, 0.5f, 1e-4f);
    frames(30);  // 0.75 s: a quarter into the second pass
    EXPECT_NEAR(dot->localPosition().x, 0.5f, 1e-4f);
    anim->setEnabled(false);  // stands still
    frames(10);
    EXPECT_NEAR(dot->localPosition().x, 0.5f, 1e-4f);
    anim->setEnabled(true);
    frames(5);
    // Only enabled frames count: 0.25 s plus 5 / 60 s is 1 / 3 s into the 0.5 s pass, which is
    // 0.6667.
    EXPECT_NEAR(dot->localPosition().x, 0.6667f, 1e-3f);
    EXPECT_EQ(Tweens::count(*dot), 1);
    anim->setBool("stop", true);
    frames(1);
    EXPECT_EQ(Tweens::count(*dot), 0);  // the state's tween went with it
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndAReactivatedOneStartsOver) {
    build([](Animator& a, Entity&) {
        a.addBool("go");
        a.addState("A", AnimationClip(10.0f));
        a.addState("B", AnimationClip(10.0f));
        a.addTransition("A", "B").when("go");
    });
    frames(30);
    // Disabling pauses: the parameter can still be set, but the transition waits until the
    // animator is enabled again, and the state time is kept.
    anim->setEnabled(false);
    anim->setBool("go", true);
    frames(30);
    EXPECT_EQ(anim->currentStateName(), "A");
    EXPECT_NEAR(anim->stateTime(), 30.0f / 60.0f, 1e-4f);  // stood still
    EXPECT_EQ(scene->system<AnimatorSystem>().count(), 0);
    anim->setEnabled(true);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "B");

    // A pooled object coming back: entry state again, parameters as they were.
    robot->setActive(false);
    frames(3);
    robot->setActive(true);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "B");  // "go" is still true: A -> B at once
    anim->setBool("go", false);
    // With no frame between them, the two calls still restart the animator: it was in B and comes
    // back in A.
    robot->setActive(false);
    robot->setActive(true);
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "A");
    anim->setBool("go", true);
    // reset also clears the parameters, unlike reactivation; with go still true the next frame
    // would have gone on to B.
    anim->reset();
    frames(1);
    EXPECT_EQ(anim->currentStateName(), "A");
    EXPECT_FALSE(anim->getBool("go"));
}

TEST_F(AnimatorTest, MistakesInNamesAreReported) {
    LogCapture capture;
    build([](Animator& a, Entity&) {
        a.addBool("startScan").addInteger("n");
        a.addState("Idle");
        // A rejected call leaves the animator usable: Idle stays the entry state and Scan can
        // still be added after these throws.
        EXPECT_THROW(a.addTransition("Idle", "Missing"), std::invalid_argument);
        EXPECT_THROW(a.setEntryState("Nope"), std::invalid_argument);
        EXPECT_THROW(a.addState("Idle"), std::invalid_argument);
        a.addState("Scan");
        a.addTransition("Idle", "Scan").when("StartScan");  // a different name (case)
    });
    // One transition and two calls use the same unknown name, yet one message is expected, because
    // a missing name is reported once. Setters with a bad name or kind log and carry on, where
    // play throws.
    anim->setBool("StartScan", true);
    anim->setBool("StartScan", true);
    anim->setInteger("startScan", 3);  // wrong kind
    frames(3);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(capture.count("动画参数不存在：StartScan"), 1);
    EXPECT_EQ(capture.count("动画参数类型不符"), 1);
    EXPECT_THROW(anim->play("Missing"), std::invalid_argument);
}

}  // namespace
