// The ship in the real game scene under scripted input: the acceleration model, the shadow
// and the rest-shrink, the dash, the wrap-around at the field's edges, the astronaut's drift,
// and the camera.
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Key.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Time.h"
#include "engine/ui/Joystick.h"
#include "game/ship/CameraManger.h"
#include "game/ship/canying.h"
#include "tests/scene/ShipSceneTest.h"

namespace {

using sd::InputInjector;
using sd::Key;
using sd::Vec3;

class ShipMovementTest : public sd::test::ShipSceneTest {
protected:
    // Physics steps (0.02 s) run during the next n frames (1/60 s), as the scene counts them.
    void hold(Key key) { InputInjector::keyDown(key); }
    void release(Key key) { InputInjector::keyUp(key); }
};

TEST_F(ShipMovementTest, TheStickAcceleratesAtFivePerSecondUpToTheBaseTopSpeed) {
    startRun();
    ASSERT_TRUE(pm().isMove);
    const float x0 = ship().position().x;
    hold(Key::D);
    seconds(0.5f);
    // 25 steps of 0.02 s at 5 per second, give or take the step the frame boundary falls on.
    EXPECT_NEAR(pm().velocity.x, 2.5f, 0.11f);
    EXPECT_FLOAT_EQ(pm().velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(pm().nowspeed, pm().velocity.x);
    EXPECT_GT(ship().position().x, x0 + 0.5f);
    // Keys turn the nose to the direction held (right: -90 degrees).
    EXPECT_NEAR(ship().eulerAngles().z, -90.0f, 1e-3f);

    seconds(1.5f);
    EXPECT_FLOAT_EQ(pm().velocity.x, 7.0f);  // the base top speed, never passed
    EXPECT_FLOAT_EQ(pm().maxSpeed, pm().initMaxSpped);

    // A slow-down lasts only until the next step sets the top speed again.
    pm().slowSpeed();
    EXPECT_FLOAT_EQ(pm().maxSpeed, 2.0f);
    frames(2);
    EXPECT_FLOAT_EQ(pm().maxSpeed, 7.0f);

    // Diagonal: the nose follows the stick and the speed stays the top speed.
    hold(Key::W);
    seconds(2.0f);
    EXPECT_NEAR(ship().eulerAngles().z, -45.0f, 1e-3f);
    EXPECT_NEAR(pm().nowspeed, 7.0f, 1e-3f);
    EXPECT_NEAR(pm().GetRightAngle(), -45.0f, 1e-3f);

    // Let go: it brakes at the same rate and keeps its last heading.
    release(Key::D);
    release(Key::W);
    seconds(0.4f);
    EXPECT_NEAR(pm().velocity.x, 4.95f - 2.0f, 0.11f);
    seconds(1.2f);
    EXPECT_FLOAT_EQ(pm().nowspeed, 0.0f);
    EXPECT_NEAR(pm().joy_x, std::sqrt(0.5f), 1e-5f);
}

// Found in play: with keys or a gamepad's pad the nose only followed diagonals (the phone
// stick's "both axes off centre" rule). Keys turn it to the direction held; a finger still
// needs both axes.
TEST_F(ShipMovementTest, KeysTurnTheNoseToTheDirectionHeldAFingerNeedsADiagonal) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        float nose;  // degrees about z; 0 is up
    };
    const Case cases[] = {
        {"W alone points up", {Key::W}, 0.0f},       {"D alone", {Key::D}, -90.0f},
        {"A alone", {Key::A}, 90.0f},                {"S alone", {Key::S}, 180.0f},
        {"W and D", {Key::W, Key::D}, -45.0f},       {"the up arrow", {Key::Up}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        ship().setEulerAngles({0, 0, 33.0f});  // some other heading first
        for (Key k : c.keys) hold(k);
        seconds(0.3f);
        const float z = ship().eulerAngles().z;
        const float diff = std::fmod(std::fabs(z - c.nose) + 360.0f, 360.0f);
        EXPECT_TRUE(diff < 1e-2f || diff > 360.0f - 1e-2f) << z;
        for (Key k : c.keys) release(k);
        frames(1);
    }

    // A finger pushing the stick straight right keeps the old heading.
    startRun();
    ship().setEulerAngles({0, 0, 33.0f});
    sd::Entity& stick = pm().fixedJoystick->entity();
    const auto corners = sd::ui::RectTransform::of(stick)->worldCorners();
    const sd::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const float radius = (corners[2].x - corners[0].x) * 0.5f;
    InputInjector::touchDown(1, centre);
    frames(1);
    InputInjector::touchMove(1, centre + sd::Vec2{radius * 0.8f, 0});
    seconds(0.3f);
    EXPECT_GT(pm().velocity.x, 0.5f);
    EXPECT_NEAR(ship().eulerAngles().z, 33.0f, 1e-3f);
    InputInjector::touchUp(1, centre);
    frames(1);
}

TEST_F(ShipMovementTest, AGamepadStickSteersLikeTheKeys) {
    startRun();
    InputInjector::gamepadStick({0, -1});
    seconds(2.0f);
    EXPECT_FLOAT_EQ(pm().velocity.y, -7.0f);
    InputInjector::gamepadStick({0, 0});
}

TEST_F(ShipMovementTest, TheShadowLeansWithTheStickAndTheShipShrinksAtRest) {
    startRun();
    seconds(1.0f);
    // At rest the ship settles 0.15 smaller than its resting scale, z flat.
    EXPECT_NEAR(ship().localScale().x, pm().initLocalScale.x - 0.15f, 0.01f);
    EXPECT_NEAR(ship().localScale().y, pm().initLocalScale.y - 0.15f, 0.01f);
    EXPECT_FLOAT_EQ(ship().localScale().z, 0.0f);

    hold(Key::W);
    seconds(0.4f);  // moving, but slower than 3: back to its full size
    ASSERT_LT(pm().nowspeed, 3.0f);
    EXPECT_NEAR(ship().localScale().x, pm().initLocalScale.x, 0.02f);
    const Vec3 lean = pm().shadow->localPosition();
    EXPECT_FLOAT_EQ(lean.x, 0.0f);
    EXPECT_FLOAT_EQ(lean.y, -0.3f);
    EXPECT_FLOAT_EQ(pm().shadow->localScale().x, pm().initScale.x * 1.3f);

    // Past 3 no tween runs: a scale set by hand stays.
    seconds(1.0f);
    ASSERT_GE(pm().nowspeed, 3.0f);
    ship().setLocalScale({1.2f, 1.2f, 1});
    frames(10);
    EXPECT_FLOAT_EQ(ship().localScale().x, 1.2f);
}

// Found in play: the dash reset the top speed to a literal 7, throwing away the speed module and
// the AddSpeed buff. After a dash the top speed is what it was before it.
TEST_F(ShipMovementTest, TheDashTimingsAndTheTopSpeedComingBackAfterIt) {
    startRun();
    pm().AddSpeed(9.0f);  // a buff or module
    const float walk = pm().speed;
    auto* trail = pm().particleSystem;
    const auto& images = PoolManger::find(pm().canying)->queue;
    auto shown = [&] {
        int n = 0;
        for (sd::Entity* e : images) n += e->activeSelf();
        return n;
    };

    sd::InputInjector::tapKey(Key::K);
    frames(1);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 12.0f);
    EXPECT_FLOAT_EQ(pm().speed, 8.0f);
    EXPECT_FLOAT_EQ(trail->settings().duration, 1.0f);
    EXPECT_FLOAT_EQ(trail->settings().startLifetime.max, 0.4f);
    EXPECT_EQ(shown(), 1);  // the first afterimage at once

    seconds(0.1f);  // the second one after 0.08 s
    EXPECT_EQ(shown(), 2);
    seconds(0.1f);  // 0.2 s: the first has gone (0.15 s); the second drifts at 2.3
    EXPECT_EQ(shown(), 1);
    for (sd::Entity* e : images)
        if (e->activeSelf()) {
            EXPECT_FLOAT_EQ(e->getComponent<canying>()->speed, 2.3f);
        }
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 12.0f);  // the dash still runs
    seconds(0.15f);                             // 0.35 s: over
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 9.0f);
    EXPECT_FLOAT_EQ(pm().speed, walk);
    EXPECT_FLOAT_EQ(trail->settings().duration, 0.87f);
    EXPECT_FLOAT_EQ(trail->settings().startLifetime.max, 0.2f);
    EXPECT_EQ(shown(), 0);

    // A second dash inside the first, and a buff taken during a dash, are kept too.
    sd::InputInjector::tapKey(Key::K);
    frames(1);
    seconds(0.1f);
    sd::InputInjector::tapKey(Key::K);
    frames(1);
    pm().AddSpeed(10.0f);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 12.0f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 10.0f);
}

// The numbers are the designer's, not the code's: a tuning with another dash and another gauge
// rate is what the ship does.
TEST_F(ShipMovementTest, ADesignersTuningDecidesTheDashAndTheGauge) {
    startRun();
    PlayerManger::Tuning t = pm().tuning();
    t.dash.initMaxSpped = 20;
    t.dash.speed = 5;
    t.dash.seconds = 0.6f;
    t.xianzhiRate = 0.5f;  // full in 2 s
    pm().setTuning(t);
    const float base = pm().initMaxSpped;
    ASSERT_NE(base, 20.0f);

    sd::InputInjector::tapKey(Key::K);
    frames(1);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 20.0f);
    EXPECT_FLOAT_EQ(pm().speed, 5.0f);
    seconds(0.45f);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, 20.0f) << "the dash lasts 0.6 s";
    seconds(0.25f);
    EXPECT_FLOAT_EQ(pm().initMaxSpped, base);

    pm().clearXianzhiJindu();
    seconds(1.0f);
    EXPECT_NEAR(pm().xianzhiValue(), 0.5f, 0.02f);
}

TEST_F(ShipMovementTest, TouchingAnEdgeWrapsTheShipFiveUnitsInsideTheOppositeOne) {
    struct Case {
        const char* edge;
        Vec3 start;
        Key key;
        bool side;       // x wraps; else y
        float expected;  // partner's coordinate ± 5
    };
    // The field spans x 405..465 and y -26..26 around (435, 0).
    const Case cases[] = {
        {"0-1", {406.2f, 3, 0}, Key::A, true, 465 - 5},
        {"1-0", {463.8f, 3, 0}, Key::D, true, 405 + 5},
        {"0-2", {430, -24.8f, 0}, Key::S, false, 26 - 5},
        {"2-0", {430, 24.8f, 0}, Key::W, false, -26 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        startRun();
        ship().setPosition(c.start);
        hold(c.key);
        // Fly into the edge until the ship jumps; right after the jump it stands 5 units
        // inside the partner (plus at most one step's flight).
        Vec3 before = ship().position(), p = before;
        for (int i = 0; i < 60 && Vec3::distance(p, before) < 10; ++i) {
            before = p;
            frames(1);
            p = ship().position();
        }
        release(c.key);
        if (c.side) {
            EXPECT_NEAR(p.x, c.expected, 0.15f);
            EXPECT_NEAR(p.y, c.start.y, 1e-3f);
        } else {
            EXPECT_NEAR(p.y, c.expected, 0.15f);
            EXPECT_NEAR(p.x, c.start.x, 1e-3f);
        }
        sd::SceneManager::unloadAll();
    }
}

TEST_F(ShipMovementTest, TheAstronautDriftsAlongTheStoredHeading) {
    startRun();
    sd::Entity& man = *pm().spaceMan;
    man.setActive(true);
    man.setPosition({435, 2, 0});
    gm().nowGameSance = GameSance::PlayerSpace;

    // A heading straight along one axis (keys can give one) moves it along that axis.
    pm().joy_x = 1;
    pm().joy_y = 0;
    seconds(0.5f);
    EXPECT_FALSE(pm().shipisMove);
    EXPECT_TRUE(pm().spaceManisMove);
    EXPECT_NEAR(man.position().x, 435.0f + pm().speed * 0.5f, pm().speed * 0.05f);
    EXPECT_FLOAT_EQ(man.position().y, 2.0f);
    man.setPosition({435, 2, 0});

    // A released stick leaves the last heading: it keeps drifting at `speed`.
    const float shipX = ship().position().x;
    pm().joy_x = 0.6f;
    pm().joy_y = 0.8f;
    seconds(1.0f);
    const Vec3 moved = man.position() - Vec3{435, 2, 0};
    EXPECT_NEAR(moved.length(), pm().speed * 1.0f, pm().speed * 0.03f);
    EXPECT_NEAR(moved.y / moved.x, 0.8f / 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(pm().maxSpeed, 2.0f);
    EXPECT_FLOAT_EQ(ship().position().x, shipX);  // the ship itself stays parked

    pm().clearJoy();
    const Vec3 stop = man.position();
    seconds(0.5f);
    EXPECT_EQ(man.position(), stop);
}

TEST_F(ShipMovementTest, ATutorialShakeSettlesOverTheTutorialsArea) {
    startRun(false);
    sd::Entity& view = CameraManger::instance->entity();
    ASSERT_NEAR(view.position().x, PlayerManger::kTutorialColumnX, 1e-4f);
    pm().redureHP(1);  // a hit shakes the camera
    seconds(0.5f);
    EXPECT_NEAR(view.position().x, PlayerManger::kTutorialColumnX, 1e-4f);
    EXPECT_NEAR(view.position().y, 0.0f, 1e-4f);
}

TEST_F(ShipMovementTest, TheCameraFollowsOnlyTheFlyingShipAndSettlesAfterAShake) {
    startRun();
    CameraManger& cam = *CameraManger::instance;
    sd::Entity& view = cam.entity();
    ship().setPosition({440, 4, 0});
    frames(1);
    EXPECT_FLOAT_EQ(view.position().x, 440.0f);
    EXPECT_FLOAT_EQ(view.position().y, 4.0f);
    EXPECT_FLOAT_EQ(view.position().z, -4.0f);

    CameraManger::ShakeFor(0.3f, 0.2f);
    frames(3);
    EXPECT_GT(Vec3::distance(view.localPosition(), cam.camPOS), 0.0f);
    EXPECT_LE(Vec3::distance(view.localPosition(), cam.camPOS), 0.2f + 1e-5f);
    seconds(0.35f);
    EXPECT_FALSE(CameraManger::startShake);
    EXPECT_EQ(view.localPosition(), cam.camPOS);

    // Space walk or console: the camera stays, following on or not.
    for (GameSance mode : {GameSance::PlayerSpace, GameSance::View}) {
        gm().nowGameSance = mode;
        const Vec3 before = view.position();
        ship().setPosition({450, -3, 0});
        frames(2);
        EXPECT_EQ(view.position(), before);
    }
    // Following off (the restriction): the ship may leave the view.
    gm().nowGameSance = GameSance::SkySpace;
    cam.closeTrackPlayer();
    const Vec3 before = view.position();
    ship().setPosition({460, 20, 0});
    frames(2);
    EXPECT_EQ(view.position(), before);
}

}  // namespace
