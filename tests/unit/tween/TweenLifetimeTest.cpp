// Tweens die with their target Entity and their scene, not with inactivity.
#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "tests/unit/tween/TweenFixture.h"

using namespace sd;

namespace {

// Makes tweens on entities of the fixture's scene, steps frames, then asks the handles, the
// per-target counts and the entities' transforms what is left. Targets are destroyed, deactivated,
// cleared with killAll or lost with their scene, and sequences are followed both ways: a child
// taken from its sequence, and a sequence taken from its child. A handle outlives its tween and
// then reports inactive.
class TweenLifetimeTest : public test::TweenFixture {};

TEST_F(TweenLifetimeTest, TweensDieWithADestroyedTargetWithoutCallingBack) {
    Entity& other = scene->createEntity("other");
    Entity& child = scene->createEntity("child", &other);
    bool called = false;
    // Both callbacks set the same flag, so neither a completion nor a kill may be reported for the
    // destroyed targets.
    Tween a = Tweens::moveX(other, 5.0f, 1.0f).onComplete([&] { called = true; });
    Tween b = Tweens::scale(child, 2.0f, 1.0f).onKill([&] { called = true; });
    Tween c = Tweens::moveX(*e, 5.0f, 1.0f);
    frames(10);
    other.destroy();            // child goes with it
    EXPECT_TRUE(a.isActive());  // until the end of the frame, like the Entity itself
    frames(1);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(c.isActive());
    EXPECT_FALSE(called);
    seconds(1.0f);
    EXPECT_EQ(x(*e), 5.0f);
}

TEST_F(TweenLifetimeTest, TweensKeepRunningOnAnInactiveTarget) {
    Tween t = Tweens::moveX(*e, 2.0f, 0.5f);
    frames(5);
    e->setActive(false);
    seconds(0.5f);
    EXPECT_EQ(x(*e), 2.0f);
    EXPECT_FALSE(t.isActive());  // it completed normally
}

TEST_F(TweenLifetimeTest, KillAllAndCountByTarget) {
    Entity& other = scene->createEntity("other");
    Tweens::moveX(*e, 1.0f, 1.0f);
    Tweens::scale(*e, 2.0f, 1.0f);
    Tweens::moveX(other, 1.0f, 1.0f);
    Sequence s = Tweens::sequence(other);
    s.append(Tweens::moveY(*e, 3.0f, 1.0f));  // bound to e, driven by other's sequence
    // Three on e (moveX, scale and the sequence's moveY), two on other (moveX and the sequence
    // itself).
    EXPECT_EQ(Tweens::count(*e), 3);
    EXPECT_EQ(Tweens::count(other), 2);
    EXPECT_EQ(scene->system<TweenSystem>().activeCount(), 5);

    frames(6);
    // Passing true takes moveX and scale to their end values after only 0.1 of their 1 s.
    EXPECT_EQ(Tweens::killAll(*e, true), 3);
    EXPECT_EQ(x(*e), 1.0f);
    EXPECT_EQ(e->localScale().x, 2.0f);
    EXPECT_EQ(Tweens::count(*e), 0);
    // The sequence lost its child but runs on.
    EXPECT_TRUE(s.isActive());
    seconds(1.0f);
    EXPECT_FALSE(s.isActive());
    EXPECT_NE(e->position().y, 3.0f);
}

TEST_F(TweenLifetimeTest, ASequenceDestroyedWithItsOwnerKillsItsChildren) {
    Entity& owner = scene->createEntity("owner");
    Sequence s = Tweens::sequence(owner);
    Tween child = Tweens::moveX(*e, 1.0f, 1.0f);
    s.append(child);
    frames(2);
    owner.destroy();
    frames(1);
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(child.isActive());
    EXPECT_EQ(Tweens::count(*e), 0);
}

TEST_F(TweenLifetimeTest, ASceneChangeEndsEveryTweenAndItsHandles) {
    // Endless, so it cannot have finished by itself before the scene changes.
    Tween t = Tweens::moveX(*e, 1.0f, 10.0f).setLoops(-1);
    frames(2);
    SceneManager::registerScene("Other", [](Scene&) {});
    SceneManager::load("Other");
    frames(1);
    EXPECT_FALSE(t.isActive());
    t.kill();  // safe
}

}  // namespace
