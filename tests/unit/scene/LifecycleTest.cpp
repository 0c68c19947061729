// The order of lifecycle calls the game relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace sd;

namespace {

// The log that the recorders write to, in call order. It lives at namespace scope because scene
// teardown still records onDisable and onDestroy after a test's locals are gone.
std::vector<std::string> calls;

// Writes one "id.callback" line per lifecycle call, so a test can compare the whole sequence,
// order included, with a list of strings.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string id, int order = 0) : id_(std::move(id)), order_(order) {}
    // Lower values run earlier: the camera at -100 comes before the others at 0.
    int executionOrder() const override { return order_; }
    void awake() override { calls.push_back(id_ + ".awake"); }
    void onEnable() override { calls.push_back(id_ + ".onEnable"); }
    void start() override { calls.push_back(id_ + ".start"); }
    void fixedUpdate() override { calls.push_back(id_ + ".fixedUpdate"); }
    void update() override {
        // Recorded before the hook runs, so an update whose hook throws still leaves its line.
        calls.push_back(id_ + ".update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { calls.push_back(id_ + ".lateUpdate"); }
    void onDisable() override { calls.push_back(id_ + ".onDisable"); }
    void onDestroy() override { calls.push_back(id_ + ".onDestroy"); }
    // Lets a test act in the middle of a frame, such as activating or destroying something. Empty
    // unless set.
    std::function<void()> onUpdate;

private:
    std::string id_;
    int order_;
};

// Picks the lines that start with the prefix, in order. Callers include the dot: "a" alone would
// also match "aChild.onDestroy", while "a.onDestroy" does not.
std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

class LifecycleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
    }
};

TEST_F(LifecycleTest, BuiltSceneWakesAfterTheBuilderSetItsFields) {
    // Starts at -1 to tell the failures apart: -1 means awake did not run, 0 that it ran before
    // the builder set the field.
    int seenInAwake = -1;
    struct Field : Behaviour {
        int value = 0;
        // Also set after addComponent, so an awake that came too early would write through a null
        // pointer.
        int* seen = nullptr;
        void awake() override { *seen = value; }
    };
    makeScene([&](Scene& s) {
        auto& f = s.createEntity("a").addComponent<Field>();
        f.seen = &seenInAwake;
        f.value = 7;  // set after addComponent, as builders do
    });
    EXPECT_EQ(seenInAwake, 7);
}

TEST_F(LifecycleTest, FirstFramesFollowTheOrderThenCreation) {
    makeScene([](Scene& s) {
        s.createEntity("run").addComponent<Recorder>("run", 0);
        // Created second but ordered first, so creation order and execution order give different
        // results and the test can tell which one applies.
        s.createEntity("camera").addComponent<Recorder>("camera", -100);
        s.createEntity("other").addComponent<Recorder>("other", 0);
    });
    // Awake and onEnable come at once, in creation order.
    EXPECT_EQ(calls, (std::vector<std::string>{"run.awake", "run.onEnable", "camera.awake",
                                               "camera.onEnable", "other.awake", "other.onEnable"}));
    calls.clear();
    // Start is held back until the first frame, and there it follows the execution order: camera
    // first, then the two at 0 in creation order.
    frames(1);
    std::vector<std::string> starts;
    for (auto& c : calls)
        if (c.find(".start") != std::string::npos) starts.push_back(c);
    EXPECT_EQ(starts, (std::vector<std::string>{"camera.start", "run.start", "other.start"}));
    // Updates also follow the execution order.
    EXPECT_EQ(only("camera.update").size(), 1u);
    auto firstUpdate = std::find(calls.begin(), calls.end(), "camera.update");
    auto runUpdate = std::find(calls.begin(), calls.end(), "run.update");
    EXPECT_LT(firstUpdate, runUpdate);
}

TEST_F(LifecycleTest, FrameOrderWithPhysicsSteps) {
    makeScene([](Scene& s) { s.createEntity("a").addComponent<Recorder>("a"); });
    calls.clear();
    // 1/60 s frames and 0.02 s steps: the first step falls in the second frame.
    frames(2);
    // After one frame 0.0167 s have passed, less than a step, so there is no fixedUpdate. After
    // two it is 0.0333 s, which holds one step, and that step runs before the frame's update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.update", "a.lateUpdate",
                                               "a.fixedUpdate", "a.update", "a.lateUpdate"}));
    calls.clear();
    frames(58);  // 60 frames = 1 s = 50 steps
    // One of the 50 steps was already taken in the second frame, before the log was cleared.
    EXPECT_EQ(only("a.fixedUpdate").size(), 49u);
    EXPECT_EQ(only("a.update").size(), 58u);
}

TEST_F(LifecycleTest, InactiveEntityGetsNothingUntilActivated) {
    Entity* e = nullptr;
    makeScene([&](Scene& s) {
        e = &s.createEntity("a");
        e->addComponent<Recorder>("a");
        // Switched off inside the builder, before the scene wakes, so not even awake is due.
        e->setActive(false);
    });
    frames(3);
    EXPECT_TRUE(calls.empty());
    // Activation delivers awake and onEnable inside the call; start waits for the next frame.
    e->setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    frames(1);
    EXPECT_EQ(only("a.start").size(), 1u);
    // A second off and on repeats onDisable and onEnable but not awake or start, which come once
    // in a behaviour's life. Code that must run at each reuse belongs in onEnable.
    e->setActive(false);
    e->setActive(true);
    frames(1);
    EXPECT_EQ(only("a.awake").size(), 1u);
    EXPECT_EQ(only("a.start").size(), 1u);
    EXPECT_EQ(only("a.onEnable").size(), 2u);
    EXPECT_EQ(only("a.onDisable").size(), 1u);
}

TEST_F(LifecycleTest, ActivationDuringAFrameStartsBeforeTheNextUpdate) {
    Entity* late = nullptr;
    Recorder* trigger = nullptr;
    makeScene([&](Scene& s) {
        trigger = &s.createEntity("t").addComponent<Recorder>("t");
        late = &s.createEntity("late");
        late->addComponent<Recorder>("late");
        late->setActive(false);
    });
    trigger->onUpdate = [&] {
        // The check on activeSelf makes this act once; in the second frame the entity is already
        // active.
        if (!late->activeSelf()) late->setActive(true);
    };
    frames(1);
    // Activated during t.update: awake and onEnable at once, no update this frame.
    EXPECT_EQ(only("late."), (std::vector<std::string>{"late.awake", "late.onEnable"}));
    calls.clear();
    // The second frame is the one with a physics step, so this also proves that start comes before
    // fixedUpdate and not just before update.
    frames(1);
    auto l = only("late.");
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "late.start");  // before its first physics step and its first update
    EXPECT_NE(std::find(l.begin(), l.end(), "late.update"), l.end());
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndFlagsAreSettledFirst) {
    Entity *parent = nullptr, *child = nullptr;
    // Starts as true, so it turns false only if the parent's onDisable ran and found the child
    // already inactive.
    bool childActiveSeenByParent = true;
    struct Probe : Behaviour {
        Entity* child = nullptr;
        bool* seen = nullptr;
        void onDisable() override {
            // The child's state is read from inside the parent's callback. The flags of the whole
            // subtree must be settled before callbacks run, or a handler would see a child that
            // still looks active.
            if (seen) *seen = child->activeInHierarchy();
        }
    };
    Probe* probe = nullptr;
    makeScene([&](Scene& s) {
        parent = &s.createEntity("p");
        child = &s.createEntity("c", parent);
        auto& p = parent->addComponent<Probe>();
        probe = &p;
        p.child = child;
        p.seen = &childActiveSeenByParent;
        child->addComponent<Recorder>("c");
    });
    frames(1);
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own switch is untouched; it is inactive because of its parent. That is why
    // reactivating the parent brings it back without another call.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(childActiveSeenByParent);
    EXPECT_EQ(only("c.onDisable").size(), 1u);
    calls.clear();
    frames(2);
    EXPECT_TRUE(calls.empty());
    parent->setActive(true);
    EXPECT_EQ(only("c.onEnable").size(), 1u);
    probe->seen = nullptr;  // the teardown's onDisable comes after this frame's locals are gone
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotEnabledOrStarted) {
    Recorder* r = nullptr;
    makeScene([&](Scene& s) {
        r = &s.createEntity("a").addComponent<Recorder>("a");
        // Disabling the behaviour is not the same as deactivating its entity: awake still comes,
        // while onEnable, start and update are held back.
        r->setEnabled(false);
    });
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake"}));
    r->setEnabled(true);
    frames(1);
    EXPECT_EQ(only("a.start").size(), 1u);
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
    Entity* e = nullptr;
    Recorder* other = nullptr;
    makeScene([&](Scene& s) {
        // Created before the doomed entity and with the same order, so its update marks the other
        // one before that one's turn in the frame.
        other = &s.createEntity("o").addComponent<Recorder>("o");
        e = &s.createEntity("a");
        e->addComponent<Recorder>("a");
        s.createEntity("child", e).addComponent<Recorder>("child");
    });
    // The reference turns false once the entity is freed, which the raw pointer e cannot show; e
    // must not be used after the frame.
    EntityRef ref(e);
    other->onUpdate = [&] {
        if (ref) ref->destroy();
    };
    calls.clear();
    frames(1);
    // Marked during o.update, freed at the end of the frame.
    EXPECT_FALSE(ref);
    // Destroying an entity takes its children along, and both get onDestroy once.
    EXPECT_EQ(only("a.onDestroy").size(), 1u);
    EXPECT_EQ(only("child.onDestroy").size(), 1u);
    EXPECT_EQ(SceneManager::active()->entityCount(), 1);
}

// A reference for a flight ends when the Entity is put away, and stays ended when a pool hands
// the same Entity out again; a plain reference follows the Entity through both.
TEST_F(LifecycleTest, AFlightReferenceEndsWithItsFlight) {
    Entity* e = nullptr;
    makeScene([&](Scene& s) { e = &s.createEntity("pooled"); });
    const EntityRef plain(e);
    // Tied to the current activation, not just to the entity. Code holding it cannot act by
    // mistake on the same object after a pool has reused it.
    const EntityRef flight = EntityRef::forFlight(e);
    EXPECT_EQ(flight.get(), e);
    e->setActive(false);
    EXPECT_EQ(flight.get(), nullptr);
    e->setActive(true);  // the next hand-out
    // Being active again does not revive the old reference; a new one has to be taken, as below.
    EXPECT_EQ(flight.get(), nullptr);
    EXPECT_EQ(plain.get(), e);
    EXPECT_EQ(EntityRef::forFlight(e).get(), e);
    e->setActive(false);
    EXPECT_EQ(EntityRef::forFlight(e).get(), nullptr);  // put away: no flight to hold
}

TEST_F(LifecycleTest, MarksInsideMarkedSubtreesAndDestroysFromOnDestroyFreeEachEntityOnce) {
    // Marks another entity from within its own onDestroy, so the list of entities to free grows
    // while it is being worked through.
    struct Chain : Behaviour {
        Entity* next = nullptr;
        void onDestroy() override {
            calls.push_back("chain.onDestroy");
            if (next) next->destroy();
        }
    };
    Entity *keep = nullptr, *a = nullptr, *aChild = nullptr, *aGrand = nullptr, *b = nullptr,
           *bChild = nullptr, *chained = nullptr;
    Chain* chain = nullptr;
    makeScene([&](Scene& s) {
        keep = &s.createEntity("keep");
        keep->addComponent<Recorder>("keep");
        a = &s.createEntity("a");
        a->addComponent<Recorder>("a");
        aChild = &s.createEntity("aChild", a);
        aChild->addComponent<Recorder>("aChild");
        aGrand = &s.createEntity("aGrand", aChild);
        aGrand->addComponent<Recorder>("aGrand");
        // Created between the doomed entities, so that removing them must close gaps on both sides
        // and still keep the survivors in creation order.
        s.createEntity("keptChild", keep).addComponent<Recorder>("keptChild");
        b = &s.createEntity("b");
        b->addComponent<Recorder>("b");
        bChild = &s.createEntity("bChild", b);
        bChild->addComponent<Recorder>("bChild");
        chained = &s.createEntity("chained");
        chained->addComponent<Recorder>("chained");
        chain = &s.createEntity("chain").addComponent<Chain>();
    });
    chain->next = chained;
    frames(1);
    calls.clear();
    // A child marked before its parent, a parent before its child, and an onDestroy that marks
    // another Entity while the marked ones are being freed: all of it goes in this frame.
    aChild->destroy();
    a->destroy();
    b->destroy();
    bChild->destroy();
    chain->entity().destroy();
    frames(1);
    // Exactly one onDestroy each: none would mean an entity was forgotten, two that it was reached
    // both by its own mark and through its parent. "chained" was marked by chain alone, during the
    // freeing.
    for (const char* id : {"a", "aChild", "aGrand", "b", "bChild", "chained", "chain"})
        EXPECT_EQ(only(std::string(id) + ".onDestroy").size(), 1u) << id;
    EXPECT_TRUE(only("keep.onDestroy").empty());
    Scene& s = *SceneManager::active();
    EXPECT_EQ(s.entityCount(), 2);
    std::vector<std::string> left;
    for (Entity* e : s.allEntities()) left.push_back(e->name());
    EXPECT_EQ(left, (std::vector<std::string>{"keep", "keptChild"}));
    EXPECT_EQ(s.find("aGrand"), nullptr);
    // Both the scene's look-up and the parent's child list must still lead to the same survivor.
    EXPECT_EQ(s.find("keptChild"), keep->children().front());
}

TEST_F(LifecycleTest, SceneUnloadDestroysEverything) {
    makeScene([](Scene& s) { s.createEntity("a").addComponent<Recorder>("a"); });
    frames(1);
    calls.clear();
    SceneManager::unloadAll();
    // Unloading does not wait for a frame, and a behaviour is disabled before it is destroyed, so
    // onDisable can still rely on what onDestroy releases.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.onDisable", "a.onDestroy"}));
}

TEST_F(LifecycleTest, AThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    Recorder *bad = nullptr, *good = nullptr;
    makeScene([&](Scene& s) {
        bad = &s.createEntity("bad").addComponent<Recorder>("bad");
        good = &s.createEntity("good").addComponent<Recorder>("good");
    });
    // "bad" was created first, so its exception comes before good's turn; without a catch around
    // each update, good would miss both frames.
    bad->onUpdate = [] { throw std::runtime_error("Invalid probabilities"); };
    LogCapture log;
    calls.clear();
    frames(2);
    EXPECT_EQ(only("good.update").size(), 2u);
    // Logged twice in two frames: a throwing behaviour stays enabled and is tried again.
    EXPECT_EQ(log.count("Invalid probabilities"), 2);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeWakesAtOnce) {
    Entity* e = nullptr;
    makeScene([&](Scene& s) { e = &s.createEntity("a"); });
    // In a running scene awake happens inside addComponent, unlike in a builder. Fields set on the
    // returned reference come too late for awake.
    e->addComponent<Recorder>("late");
    EXPECT_EQ(calls, (std::vector<std::string>{"late.awake", "late.onEnable"}));
}

}  // namespace
