// Rigid bodies: types, constraints, and the two-way link between transforms and bodies.
#include <gtest/gtest.h>

#include "tests/unit/physics/PhysicsTestSupport.h"

using namespace sd;
using Events = std::vector<std::string>;

namespace {

// Exercises rigid bodies by stepping a real world: body types, freezes, parenting, disabling,
// mass, gravity and repeatability. A typical test builds entities with make(), advances with
// step() or seconds(), then compares transforms, body state, world queries and the shared event
// log. Writes by code travel from transform to body, and simulation results travel back. Queries
// see such writes before the next step, while contact events wait for it. The older collider's
// line comes first in the expected logs, so reordering make() calls changes them.
class BodyTest : public test::PhysicsFixture {};

TEST_F(BodyTest, TypeSwitchFollowsWhichBodiesCanTouchAStaticTrigger) {
    Entity& zone =
        make("zone", {.position = {0, 0}, .withBody = false, .radius = 2.0f, .trigger = true});
    Entity& ship = make("ship", {.position = {0.5f, 0}, .radius = 0.5f});
    step();
    ASSERT_TRUE(world().isTouching(collider(zone), collider(ship)));
    struct Case {
        BodyType type;
        bool touching;
    };
    // Only a dynamic body meets a static collider (triggers included).
    for (Case c : {Case{BodyType::Static, false}, Case{BodyType::Kinematic, false},
                   Case{BodyType::Dynamic, true}, Case{BodyType::Kinematic, false},
                   Case{BodyType::Dynamic, true}}) {
        // The ship starts dynamic and touching, so the cases run exit, nothing, enter, exit,
        // enter. Static to kinematic changes nothing because neither type meets the static zone.
        body(ship).setBodyType(c.type);
        step();
        EXPECT_EQ(world().isTouching(collider(zone), collider(ship)), c.touching)
            << "type " << static_cast<int>(c.type);
    }
    // The log was not emptied after the first step, so it holds five transitions with two lines
    // each: the opening enter plus the four caused by type switches.
    EXPECT_EQ(takeLog(), (Events{"zone trigger+ ship", "ship trigger+ zone", "zone trigger- ship",
                                 "ship trigger- zone", "zone trigger+ ship", "ship trigger+ zone",
                                 "zone trigger- ship", "ship trigger- zone", "zone trigger+ ship",
                                 "ship trigger+ zone"}));
}

TEST_F(BodyTest, TypeSwitchThatKeepsAContactPossibleSendsNoEvents) {
    Entity& a = make("a", {.position = {0, 0}, .radius = 0.5f, .trigger = true});
    Entity& b = make("b", {.position = {0.6f, 0}, .radius = 0.5f});
    step();
    // Drops the opening enter pair, so the empty log checked below speaks for the type switches
    // alone. The centres are 0.6 apart and the radii add up to 1.0, so the overlap is there from
    // the start.
    takeLog();
    body(a).setBodyType(BodyType::Kinematic);  // kinematic + dynamic still touch
    steps(2);
    body(a).setBodyType(BodyType::Dynamic);
    steps(2);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(world().isTouching(collider(a), collider(b)));
}

TEST_F(BodyTest, EachTypeMovesAsItShould) {
    Entity& wall =
        make("wall", {.position = {2, 0}, .withBody = false, .radius = 0, .box = {1, 10}});
    (void)wall;
    struct Case {
        BodyType type;
        float expectedX;  // after 1 s at 4 units per second towards the wall
    };
    // The wall is 1 wide and centred on x = 2, so its near face is at 1.5. A dynamic circle of
    // radius 0.25 stops with its centre at 1.5 - 0.25 = 1.25, while the kinematic one covers the
    // full 4 units.
    for (Case c : {Case{BodyType::Static, 0.0f}, Case{BodyType::Kinematic, 4.0f},
                   Case{BodyType::Dynamic, 1.25f}}) {
        Entity& e = make("mover", {.position = {0, 0}, .type = c.type, .radius = 0.25f});
        body(e).setVelocity({4, 0});
        seconds(1.0f);
        // Static ignores velocity, kinematic passes through the wall, dynamic stops at it.
        EXPECT_NEAR(e.position().x, c.expectedX, 0.03f) << "type " << static_cast<int>(c.type);
        EXPECT_NEAR(e.position().y, 0.0f, 1e-4f);  // no gravity by default
        // Takes this mover out of play, because the next one starts at the same origin and a
        // leftover static body there would disturb the dynamic case.
        e.setActive(false);
    }
}

TEST_F(BodyTest, FrozenAxesAreNotMovedBySimulationButCodeMayMoveThem) {
    Entity& e = make("ship", {.position = {0, 0}, .radius = 0.5f, .velocity = {3, 4}});
    // Only x is frozen, so the y speed of 4 still gives 4 * 0.5 = 2 units, while the x speed of 3
    // given at creation reads back as 0.
    body(e).setFreezePosition(true, false);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(e.position().x, 0.0f);
    EXPECT_NEAR(e.position().y, 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(body(e).velocity().x, 0.0f);

    // Fully frozen: a hit from another body does not move it.
    body(e).setFreezePosition(true, true);
    body(e).setFreezeRotation(true);
    const Vec3 held = e.position();
    // The rock aims at the ship's current height. Contact comes when the centres are 1 apart, so
    // it travels 2 units at speed 6 and hits after about a third of a second, well within the
    // second simulated.
    Entity& rock = make("rock", {.position = {-3, held.y}, .radius = 0.5f, .velocity = {6, 0}});
    seconds(1.0f);
    EXPECT_EQ(e.position(), held);
    // The radii add up to 1.0, so the limit of 0.9 leaves 0.1 for overlap. A rock that had passed
    // through would end up beyond the ship.
    EXPECT_LT(rock.position().x, held.x - 0.9f);  // it was stopped or thrown back
    // Proves that the hit took place; without it, a rock that missed would also leave the ship
    // unmoved.
    EXPECT_NE(std::find(log.begin(), log.end(), "ship collision+ rock"), log.end());

    // A write by code still moves it (the warp puts the frozen ship on the device).
    e.setPosition({10, 10, 0});
    step();
    EXPECT_FLOAT_EQ(body(e).position().x, 10.0f);
    EXPECT_FLOAT_EQ(body(e).position().y, 10.0f);
    // The freeze has to go before the velocity is set, or the ship would stay at x = 10. Half a
    // second at speed 1 should bring it near 10.5, and the check leaves some slack.
    body(e).clearConstraints();
    body(e).setVelocity({1, 0});
    seconds(0.5f);
    EXPECT_GT(e.position().x, 10.3f);
}

TEST_F(BodyTest, TransformsWrittenByCodeReachBodiesAndStaticColliders) {
    // A static trigger under a parent: moving the parent moves the collider.
    Entity& holder = scene().createEntity("holder");
    Entity& sensor = scene().createEntity("sensor", &holder);
    sensor.setLocalPosition({1, 0, 0});
    sensor.addComponent<CircleCollider>(0.5f).setIsTrigger(true);
    sensor.addComponent<test::ContactRecorder>(log);
    Entity& ship = make("ship", {.position = {20, 20}, .radius = 0.5f});
    step();
    EXPECT_EQ(world().overlapPoint({1, 0}), &collider(sensor));
    holder.setPosition({19, 20, 0});  // sensor now at (20, 20)
    // Queries see the write at once; the sensor is the older collider, so it comes first.
    EXPECT_EQ(world().overlapPoint({20, 20.2f}), &collider(sensor));
    // The point lies 0.2 from both centres, inside both circles of radius 0.5. Ignoring triggers
    // removes the sensor from the answer and leaves the ship.
    EXPECT_EQ(world().overlapPoint({20, 20.2f}, PhysicsLayers::kAllLayers, QueryTriggers::Ignore),
              &collider(ship));
    EXPECT_EQ(world().overlapPointAll({20, 20.2f}).size(), 2u);
    step();
    EXPECT_EQ(takeLog(), (Events{"sensor trigger+ ship", "ship trigger+ sensor"}));

    // A body under a moving parent follows it; scale reaches the shape.
    Entity& carrier = scene().createEntity("carrier");
    Entity& pod = scene().createEntity("pod", &carrier);
    pod.addComponent<RigidBody>();
    pod.addComponent<CircleCollider>(0.5f);
    // The scale of 2 doubles the circle's radius from 0.5 to 1, so its right edge is at -10 + 1 =
    // -9. The two queries below sit 0.1 on either side of that edge.
    carrier.setLocalScale({2, 2, 1});
    carrier.setPosition({-10, 0, 0});
    step();
    EXPECT_FLOAT_EQ(pod.getComponent<RigidBody>()->position().x, -10.0f);
    EXPECT_EQ(world().overlapPoint({-9.1f, 0}), pod.getComponent<Collider>());  // radius 1 now
    EXPECT_EQ(world().overlapPoint({-8.9f, 0}), nullptr);
}

TEST_F(BodyTest, WriteBackKeepsTheLocalDepthOfAChildBody) {
    Entity& layer = scene().createEntity("layer");
    layer.setLocalPosition({0.3f, 0.1f, 1.7f});
    layer.setLocalEulerAngles({0, 0, 30});
    Entity& e = scene().createEntity("drone", &layer);
    e.setLocalPosition({1, 1, 0.33f});
    e.addComponent<RigidBody>().setVelocity({1.3f, -0.7f});
    e.addComponent<CircleCollider>(0.2f);
    for (int i = 0; i < 200; ++i) {
        step();
        // The comparison is exact on purpose. Going through the layer's depth of 1.7 and back can
        // round, and a tiny error repeated over 200 steps would slip past a tolerance.
        ASSERT_EQ(e.localPosition().z, 0.33f) << "step " << i;
    }
    EXPECT_NEAR(e.position().x, body(e).position().x, 1e-4f);
    EXPECT_NEAR(e.position().y, body(e).position().y, 1e-4f);
}

TEST_F(BodyTest, ChildColliderJoinsTheBodyAboveIt) {
    Entity& enemy = make("enemy", {.position = {0, 0}, .radius = 0.5f, .velocity = {2, 0}});
    // The ring has a collider but no RigidBody of its own, which is why it attaches to the enemy's
    // body.
    Entity& ring = scene().createEntity("ring", &enemy);
    ring.setLocalPosition({0, 2, 0});
    auto& ringCollider = ring.addComponent<CircleCollider>(0.5f);
    ringCollider.setIsTrigger(true);
    step();
    EXPECT_EQ(ringCollider.attachedRigidBody(), &body(enemy));
    seconds(1.0f);
    // The ring rides on the enemy's body without being written by code.
    EXPECT_NEAR(ring.position().x, enemy.position().x, 1e-5f);
    EXPECT_EQ(world().overlapPoint({enemy.position().x, 2.0f}), &ringCollider);
    // Removing the body leaves the ring as a static collider where it is.
    enemy.removeComponent(body(enemy));
    // Remembers where the ring was left. Had it kept drifting at 2 units per second, half a second
    // would carry it 1 unit away, beyond its radius of 0.5, and the last query would miss it.
    const float x = enemy.position().x;
    seconds(0.5f);
    EXPECT_EQ(ringCollider.attachedRigidBody(), nullptr);
    EXPECT_TRUE(ringCollider.isSimulated());
    EXPECT_EQ(world().overlapPoint({x, 2.0f}), &ringCollider);
}

TEST_F(BodyTest, DisabledBodyTakesItsCollidersOutUntilEnabled) {
    Entity& zone =
        make("zone", {.position = {0, 0}, .withBody = false, .radius = 2.0f, .trigger = true});
    Entity& ship = make("ship", {.position = {0.5f, 0}, .radius = 0.5f, .velocity = {0, 1}});
    step();
    takeLog();
    body(ship).setEnabled(false);
    // Ignoring triggers keeps the zone, which also covers this point, out of the answer. The query
    // loses the ship at once, but the exit events arrive only with the next step.
    EXPECT_EQ(world().overlapPoint({0.5f, 0}, PhysicsLayers::kAllLayers, QueryTriggers::Ignore),
              nullptr);
    EXPECT_FALSE(collider(ship).isSimulated());
    step();
    EXPECT_EQ(takeLog(), (Events{"zone trigger- ship", "ship trigger- zone"}));
    body(ship).setEnabled(true);
    step();
    EXPECT_EQ(takeLog(), (Events{"zone trigger+ ship", "ship trigger+ zone"}));
    EXPECT_EQ(collider(ship).attachedRigidBody(), &body(ship));
    EXPECT_NEAR(body(ship).velocity().y, 1.0f, 1e-5f);  // kept while it was off
    (void)zone;
}

TEST_F(BodyTest, MassAndMovePosition) {
    Entity& small = make("small", {.position = {0, 0}, .radius = 0.1f});
    Entity& large = make("large", {.position = {0, 5}, .radius = 2.0f});
    // The large circle has 400 times the area of the small one, so a mass derived from size would
    // show clearly. The same impulse of 2 gives 2 / 4 = 0.5 here and 2 / 1 = 2 for the small body,
    // whose mass is left at its default.
    body(large).setMass(4.0f);
    step();
    // The mass is what was set, whatever the collider's size.
    body(small).addForce({2, 0}, ForceMode::Impulse);
    body(large).addForce({2, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body(small).velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body(large).velocity().x, 0.5f, 1e-4f);

    Entity& door = make("door", {.position = {0, -5}, .type = BodyType::Kinematic, .radius = 0.5f});
    body(door).movePosition({1, -5});
    // A single step covers the whole unit to the target, and afterwards the velocity must read
    // zero, so the door does not coast on.
    step();
    EXPECT_NEAR(door.position().x, 1.0f, 1e-4f);
    EXPECT_EQ(body(door).velocity(), Vec2{});  // the sweep velocity is not kept
}

TEST_F(BodyTest, GravityScaleDefaultsToZero) {
    Entity& a = make("a", {.position = {0, 0}, .radius = 0.5f});
    Entity& b = make("b", {.position = {5, 0}, .radius = 0.5f});
    body(b).setGravityScale(1.0f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(a.position().y, 0.0f);
    EXPECT_LT(b.position().y, -4.0f);
}

TEST_F(BodyTest, SameInputsGiveTheSameRun) {
    auto run = [this] {
        Scene& s = makeScene({}, "Run");
        std::vector<std::string> events;
        std::vector<Entity*> balls;
        for (int i = 0; i < 12; ++i) {
            Entity& e = s.createEntity("b" + std::to_string(i));
            // Lays the balls out four to a row, 1.1 apart. With radius 0.5 that leaves gaps of
            // 0.1, so contacts come from the motion and not from the starting layout.
            e.setPosition({static_cast<float>(i % 4) * 1.1f, static_cast<float>(i / 4) * 1.1f, 0});
            auto& rb = e.addComponent<RigidBody>();
            // Speeds depend only on the index, so both runs start alike: ball 5 gets 35 % 5 - 2 =
            // -2 in x and 5 % 3 - 1 = 1 in y.
            rb.setVelocity(
                {static_cast<float>((i * 7) % 5) - 2.0f, static_cast<float>(i % 3) - 1.0f});
            e.addComponent<CircleCollider>(0.5f).setBounciness(0.8f);
            e.addComponent<test::ContactRecorder>(events);
            balls.push_back(&e);
        }
        seconds(2.0f);
        std::vector<float> out;
        for (Entity* e : balls) {
            out.push_back(e->position().x);
            out.push_back(e->position().y);
            out.push_back(e->eulerAngles().z);
        }
        return std::make_pair(out, events);
    };
    auto first = run();
    auto second = run();
    // Floats are compared exactly, since a tolerance would hide small differences between runs.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Guards against a hollow pass: two runs without contacts would match without testing
    // collision handling.
    EXPECT_FALSE(first.second.empty());
}

}  // namespace
