// Contact events: when they arrive, to whom, in which order, and what happens when the
// objects of a contact go away while it lasts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"

#include "tests/unit/physics/PhysicsTestSupport.h"

using namespace sd;
using Events = std::vector<std::string>;

namespace {

class ContactDispatchTest : public test::PhysicsFixture {};

TEST_F(ContactDispatchTest, TriggerEnterAndExitReachBothEntitiesAfterTheStep) {
    // A ball crosses a trigger that has no body: enter, then exit, older collider's side first.
    Entity& gate =
        make("gate",
             {.position = {0, 0}, .withBody = false, .radius = 0, .box = {1, 4}, .trigger = true});
    Entity& ball = make("ball", {.position = {-2, 0}, .radius = 0.25f, .velocity = {10, 0}});
    float ballXSeenInHandler = -100;
    recorder(gate).onTriggerEntered = [&](Collider& other) {
        // Dispatch comes after the step has written the body back into the transform.
        ballXSeenInHandler = other.entity().position().x;
        EXPECT_FLOAT_EQ(other.entity().position().x, body(ball).position().x);
    };
    int stepsUntilEnter = 0;
    while (log.empty() && stepsUntilEnter < 50) {
        step();
        ++stepsUntilEnter;
    }
    EXPECT_EQ(takeLog(), (Events{"gate trigger+ ball", "ball trigger+ gate"}));
    EXPECT_GT(ballXSeenInHandler, -0.76f);  // the ball's edge had reached the gate's edge
    EXPECT_TRUE(world().isTouching(collider(gate), collider(ball)));
    steps(10);
    EXPECT_EQ(takeLog(), (Events{"gate trigger- ball", "ball trigger- gate"}));
    EXPECT_FALSE(world().isTouching(collider(gate), collider(ball)));
    EXPECT_NEAR(ball.position().x, body(ball).position().x, 1e-6f);
}

TEST_F(ContactDispatchTest, CollisionCarriesTheOtherSideItsPointsAndTheApproachVelocity) {
    Entity& wall =
        make("wall", {.position = {0, 0}, .withBody = false, .radius = 0, .box = {1, 4}});
    Entity& ball = make("ball", {.position = {-2, 0}, .radius = 0.25f, .velocity = {5, 0}});
    collider(ball).setBounciness(1.0f);
    for (int i = 0; i < 50 && recorder(ball).entered.empty(); ++i) step();
    ASSERT_EQ(recorder(ball).entered.size(), 1u);
    const Collision& c = recorder(ball).entered.front();
    EXPECT_EQ(c.entity, &wall);
    EXPECT_EQ(c.collider, &collider(wall));
    EXPECT_EQ(c.thisCollider, &collider(ball));
    EXPECT_EQ(c.rigidBody, nullptr);  // the wall has no body
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.x, -1.0f, 1e-4f);  // pushes the ball back the way it came
    EXPECT_NEAR(c.contacts[0].point.x, -0.5f, 0.05f);
    EXPECT_NEAR(c.relativeVelocity.x, -5.0f, 1e-3f);  // the wall's velocity minus the ball's
    ASSERT_EQ(recorder(wall).entered.size(), 1u);
    EXPECT_NEAR(recorder(wall).entered[0].contacts[0].normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(recorder(wall).entered[0].relativeVelocity.x, 5.0f, 1e-3f);
    // It bounces off and the contact ends.
    steps(5);
    EXPECT_LT(body(ball).velocity().x, -4.0f);
    auto rest = takeLog();
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "ball collision- wall"), 1);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "wall collision- ball"), 1);
}

TEST_F(ContactDispatchTest, EventsFollowColliderCreationOrderNotPositions) {
    // Three sensors created in the order c, a, b all overlap the probe in the same step.
    Entity& c = make("c", {.position = {2, 0}, .withBody = false, .radius = 0.5f, .trigger = true});
    Entity& a = make("a", {.position = {0, 0}, .withBody = false, .radius = 0.5f, .trigger = true});
    Entity& b = make("b", {.position = {1, 0}, .withBody = false, .radius = 0.5f, .trigger = true});
    (void)a, (void)b, (void)c;
    Entity& probe = make("probe", {.position = {50, 0}, .radius = 2.0f});
    step();
    takeLog();
    probe.setPosition({1, 0, 0});  // a write by code: the body is moved before the next step
    step();
    EXPECT_EQ(takeLog(), (Events{"c trigger+ probe", "probe trigger+ c", "a trigger+ probe",
                                 "probe trigger+ a", "b trigger+ probe", "probe trigger+ b"}));
}

TEST_F(ContactDispatchTest, DeactivationInsideAHandlerStopsFurtherCallsToThatObjectOnly) {
    // A bullet lands on two rocks in the same step; it removes itself on the first one.
    Entity& rock1 = make("rock1", {.position = {0, 0}, .withBody = false, .radius = 0.5f});
    Entity& rock2 = make("rock2", {.position = {0.6f, 0}, .withBody = false, .radius = 0.5f});
    Entity& bullet = make("bullet", {.position = {30, 0}, .radius = 0.2f, .trigger = true});
    int bulletCalls = 0;
    recorder(bullet).onTriggerEntered = [&](Collider&) {
        ++bulletCalls;
        bullet.setActive(false);
    };
    step();
    bullet.setPosition({0.3f, 0, 0});
    step();
    EXPECT_EQ(bulletCalls, 1);
    // Both rocks still hear of the hit (each reacts on its own side), then of the bullet's
    // leaving; the deactivated bullet hears nothing more.
    EXPECT_EQ(takeLog(),
              (Events{"rock1 trigger+ bullet", "bullet trigger+ rock1", "rock2 trigger+ bullet",
                      "rock1 trigger- bullet", "rock2 trigger- bullet"}));
    EXPECT_FALSE(world().isTouching(collider(rock1), collider(bullet)));
    EXPECT_FALSE(world().isTouching(collider(rock2), collider(bullet)));
    EXPECT_EQ(world().overlapPoint({0.3f, 0}, PhysicsLayers::kAllLayers), &collider(rock1));
    steps(3);
    EXPECT_TRUE(takeLog().empty());
    // Back from the pool at the same spot: fresh enters, and no stale exit from before.
    recorder(bullet).onTriggerEntered = nullptr;
    bullet.setActive(true);
    step();
    EXPECT_EQ(takeLog(), (Events{"rock1 trigger+ bullet", "bullet trigger+ rock1",
                                 "rock2 trigger+ bullet", "bullet trigger+ rock2"}));
}

TEST_F(ContactDispatchTest, HandlerDeactivatingThePartnerSkipsThePartnersOwnEnter) {
    Entity& ship = make("ship", {.position = {0, 0}, .radius = 0.5f});
    Entity& coin =
        make("coin", {.position = {20, 0}, .withBody = false, .radius = 0.3f, .trigger = true});
    recorder(ship).onTriggerEntered = [&](Collider& other) { other.entity().setActive(false); };
    step();
    coin.setPosition({0.2f, 0, 0});
    step();
    // ship is older, so it hears first; the coin is gone before its own call.
    EXPECT_EQ(takeLog(), (Events{"ship trigger+ coin", "ship trigger- coin"}));
}

TEST_F(ContactDispatchTest, DisablingAColliderEndsItsContactsForBothSidesAtTheNextStep) {
    Entity& zone =
        make("zone", {.position = {0, 0}, .withBody = false, .radius = 2.0f, .trigger = true});
    Entity& ship = make("ship", {.position = {0.5f, 0}, .radius = 0.5f});
    step();
    takeLog();
    collider(zone).setEnabled(false);
    EXPECT_TRUE(log.empty());  // not inside the call
    EXPECT_EQ(world().overlapPoint({-1, 0}, PhysicsLayers::kAllLayers), nullptr);
    step();
    // The zone's Entity is still active, so it hears the exit too.
    EXPECT_EQ(takeLog(), (Events{"zone trigger- ship", "ship trigger- zone"}));
    collider(zone).setEnabled(true);
    step();
    EXPECT_EQ(takeLog(), (Events{"zone trigger+ ship", "ship trigger+ zone"}));
    // Deactivating the ship's Entity: only the zone hears of it.
    ship.setActive(false);
    step();
    EXPECT_EQ(takeLog(), (Events{"zone trigger- ship"}));
}

TEST_F(ContactDispatchTest, DestroyedPartnerIsReportedBeforeItIsFreed) {
    Entity& zone =
        make("zone", {.position = {0, 0}, .withBody = false, .radius = 2.0f, .trigger = true});
    Entity& enemy = make("enemy", {.position = {0.5f, 0}, .radius = 0.5f});
    std::string exitedName;
    struct Tracker : Behaviour {
        std::string* name;
        void onTriggerExit(Collider& other) override { *name = other.entity().name(); }
    };
    zone.addComponent<Tracker>().name = &exitedName;
    step();
    takeLog();
    enemy.destroy();  // freed at the end of this frame, before any further step
    frames(1);
    EXPECT_EQ(exitedName, "enemy");
    EXPECT_EQ(takeLog(), (Events{"zone trigger- enemy"}));
    EXPECT_EQ(world().colliderCount(), 1);
    steps(2);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ContactDispatchTest, RemovingAColliderInsideAHandlerIsSafe) {
    Entity& a = make("a", {.position = {0, 0}, .withBody = false, .radius = 1.0f, .trigger = true});
    Entity& b = make("b", {.position = {20, 0}, .radius = 0.5f});
    recorder(a).onTriggerEntered = [&](Collider& other) {
        other.entity().removeComponent(other);  // b loses its collider mid-dispatch
    };
    step();
    b.setPosition({0, 0, 0});
    step();
    EXPECT_EQ(takeLog(), (Events{"a trigger+ b", "b trigger+ a", "a trigger- b", "b trigger- a"}));
    frames(3);
    EXPECT_EQ(world().touchingPairCount(), 0);
}

TEST_F(ContactDispatchTest, TurningAColliderIntoATriggerWhileTouchingSwitchesTheEventKind) {
    Entity& a = make("a", {.position = {0, 0}, .withBody = false, .radius = 1.0f});
    Entity& b = make("b", {.position = {1.2f, 0}, .radius = 0.5f});
    step();
    EXPECT_EQ(takeLog(), (Events{"a collision+ b", "b collision+ a"}));
    collider(a).setIsTrigger(true);
    step();
    EXPECT_EQ(takeLog(),
              (Events{"a collision- b", "b collision- a", "a trigger+ b", "b trigger+ a"}));
    (void)b;
}

TEST_F(ContactDispatchTest, ThrowingHandlerEndsOnlyItsOwnCall) {
    Entity& a = make("a", {.position = {0, 0}, .withBody = false, .radius = 1.0f, .trigger = true});
    Entity& b = make("b", {.position = {20, 0}, .radius = 0.5f});
    recorder(a).onTriggerEntered = [](Collider&) { throw std::runtime_error("boom"); };
    LogCapture capture;
    step();
    b.setPosition({0, 0, 0});
    step();
    EXPECT_TRUE(capture.contains("boom"));
    EXPECT_EQ(takeLog(), (Events{"a trigger+ b", "b trigger+ a"}));
    b.setPosition({20, 0, 0});
    step();  // the next dispatch runs normally
    EXPECT_EQ(takeLog(), (Events{"a trigger- b", "b trigger- a"}));
}

TEST_F(ContactDispatchTest, SceneUnloadDispatchesNothing) {
    Entity& zone =
        make("zone", {.position = {0, 0}, .withBody = false, .radius = 2.0f, .trigger = true});
    make("ship", {.position = {0.5f, 0}, .radius = 0.5f});
    (void)zone;
    step();
    takeLog();
    SceneManager::unloadAll();
    EXPECT_TRUE(log.empty());
}

}  // namespace
