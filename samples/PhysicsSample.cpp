/*
 * Builds the physics scene from code: static walls and bumpers, a trigger zone, a legend, nine
 * starting balls, and the controls with their scripted demo. The starting balls and those dropped
 * later by PhysicsPlayground come from the same spawnBall, so they share collider settings, layers
 * and colours. Bounciness 1 and friction 0 on balls, walls and bumpers are meant to keep the
 * motion going without losing speed. The zone is created before the controls because the
 * playground keeps a pointer to it for its counts.
 */
#include "samples/PhysicsSample.h"

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "samples/BouncingBall.h"
#include "samples/DemoScript.h"
#include "samples/PhysicsPlayground.h"
#include "samples/SampleArt.h"
#include "samples/SampleKit.h"
#include "samples/TriggerZone.h"

namespace sd::samples {

using namespace palette;

namespace {

constexpr float kBallRadius = 0.35f;
constexpr float kWall = 0.4f;  // wall thickness, world units

// Static colliders without a body: the walls and bumpers stay where the scene puts them.
void addWalls(Scene& s) {
    // With the current arena limits w is 16, h is 7.6 and the centre c is (0, -0.3).
    const float w = PhysicsArena::kRight - PhysicsArena::kLeft;
    const float h = PhysicsArena::kTop - PhysicsArena::kBottom;
    const Vec2 c{(PhysicsArena::kLeft + PhysicsArena::kRight) * 0.5f,
                 (PhysicsArena::kBottom + PhysicsArena::kTop) * 0.5f};
    struct Side {
        const char* name;
        Vec2 pos, size;
    };
    // Walls sit outside the arena rectangle, shifted by half their thickness, so their inner faces
    // lie exactly on its limits: the top wall is centred at y = 3.5 + 0.2 = 3.7. The top and
    // bottom walls are two thicknesses longer (16.8), which closes the corners that the side walls
    // leave open.
    const Side sides[] = {
        {"Wall top", {c.x, PhysicsArena::kTop + kWall * 0.5f}, {w + 2 * kWall, kWall}},
        {"Wall bottom", {c.x, PhysicsArena::kBottom - kWall * 0.5f}, {w + 2 * kWall, kWall}},
        {"Wall left", {PhysicsArena::kLeft - kWall * 0.5f, c.y}, {kWall, h}},
        {"Wall right", {PhysicsArena::kRight + kWall * 0.5f, c.y}, {kWall, h}},
    };
    for (const Side& side : sides) {
        Entity& e = s.createEntity(side.name);
        e.setLocalPosition({side.pos.x, side.pos.y, 0});
        auto& col = e.addComponent<BoxCollider>(side.size);
        col.setBounciness(1.0f);
        col.setFriction(0.0f);
    }
    Entity& frame = s.createEntity("Arena outline");
    frame.setLocalPosition({c.x, c.y, 0});
    addOutline(frame, boxPoints({w, h}), kCyan, 0);

    Entity& bar = s.createEntity("Bumper bar");
    bar.setLocalPosition({-3.2f, -1.6f, 0});
    // The tilt applies to the collider and the outline alike, since addOutline draws in local
    // space.
    bar.setLocalEulerAngles({0, 0, 25});
    auto& barCol = bar.addComponent<BoxCollider>(Vec2{3.0f, 0.35f});
    barCol.setBounciness(1.0f);
    barCol.setFriction(0.0f);
    addOutline(bar, boxPoints({3.0f, 0.35f}), kMagenta, 1);

    Entity& post = s.createEntity("Bumper post");
    post.setLocalPosition({-4.6f, 1.8f, 0});
    auto& postCol = post.addComponent<CircleCollider>(0.6f);
    postCol.setBounciness(1.0f);
    postCol.setFriction(0.0f);
    addOutline(post, circlePoints(0.6f), kAmber, 1);
}

// Builds the zone as a parent with two children and hands their components to TriggerZone. The
// returned reference is what build passes on to the playground.
TriggerZone& addZone(Scene& s, int layer) {
    const Vec2 size{3.4f, 2.8f};
    Entity& zone = s.createEntity("Trigger zone");
    zone.setLayer(layer);
    zone.setLocalPosition({3.9f, -0.2f, 0});
    auto& col = zone.addComponent<BoxCollider>(size);
    // A trigger reports overlaps without pushing balls away, so they fly through the zone.
    col.setIsTrigger(true);

    // The size goes on the tile's own scale, not on the zone, because scaling the parent would
    // also stretch the caption and the collider.
    Entity& tile = s.createEntity("Tile", &zone);
    tile.setLocalScale({size.x, size.y, 1});
    auto& light = tile.addComponent<SpriteRenderer>(sampleSprite("zone.svg"));
    light.setSortingOrder(-1);

    Entity& cap = s.createEntity("Caption", &zone);
    // Half the zone height plus a gap: 1.4 + 0.45 puts the caption 1.85 above the zone's centre.
    cap.setLocalPosition({0, size.y * 0.5f + 0.45f, 0});
    auto& text = cap.addComponent<TextMesh>();
    text.setSize(0.3f);
    text.setSortingOrder(20);

    auto& tz = zone.addComponent<TriggerZone>();
    tz.light = &light;
    tz.caption = &text;
    return tz;
}

void addLegend(Scene& s) {
    Entity& e = s.createEntity("Legend");
    e.setLocalPosition({-5.2f, -3.2f, 0});
    auto& t = e.addComponent<TextMesh>(
        "<color=#3de0ff>●</color> 普通球  <color=#a45cff>●</color> 幽灵球\n"
        "<size=80%><color=#7fa8c8>层矩阵：普通×幽灵 不碰撞，其余都碰撞</color></size>");
    t.setSize(0.28f);
    t.setSortingOrder(20);
}

}  // namespace

// This runs again for each spawned ball, so it relies on define giving the same layer for a
// repeated name; otherwise the ball and ghost exclusion would not cover balls spawned earlier.
// Just that one pair is switched off here.
PhysicsSampleLayers PhysicsSampleLayers::get() {
    PhysicsSampleLayers l;
    l.ball = PhysicsLayers::define("SampleBall");
    l.ghost = PhysicsLayers::define("SampleGhost");
    l.zone = PhysicsLayers::define("SampleZone");
    PhysicsLayers::setCollision(l.ball, l.ghost, false);
    return l;
}

// The number goes into the entity's name and nothing else. The caller picks a free position, since
// neither the arena limits nor the ball count are checked here; PhysicsPlayground::drop does that
// for clicks.
Entity& PhysicsSample::spawnBall(Scene& s, Vec2 position, Vec2 velocity, bool ghost, int number) {
    const PhysicsSampleLayers layers = PhysicsSampleLayers::get();
    Entity& e = s.createEntity((ghost ? "幽灵 " : "球 ") + std::to_string(number));
    e.setLayer(ghost ? layers.ghost : layers.ball);
    e.setLocalPosition({position.x, position.y, 0});
    auto& rb = e.addComponent<RigidBody>();
    rb.setFreezeRotation(true);
    rb.setVelocity(velocity);
    // Continuous detection keeps a fast ball from skipping through a thin collider, such as a 0.4
    // wall, between two physics steps.
    rb.setContinuous(true);
    auto& col = e.addComponent<CircleCollider>(kBallRadius);
    col.setBounciness(1.0f);
    col.setFriction(0.0f);
    const Color color = ghost ? kViolet : kCyan;
    auto& sprite = e.addComponent<SpriteRenderer>(sampleSprite("ball.svg"));
    sprite.setColor(color);
    sprite.setSortingOrder(10);
    // baseColor matches the sprite's tint, giving BouncingBall the ball's normal colour to work
    // from.
    e.addComponent<BouncingBall>().baseColor = color;
    return e;
}

void PhysicsSample::build(Scene& s) {
    const PhysicsSampleLayers layers = PhysicsSampleLayers::get();
    addSampleCamera(s);
    addWalls(s);
    TriggerZone& zone = addZone(s, layers.zone);
    addLegend(s);

    // Indexes 0 to 5 become ordinary balls numbered 1 to 6, and 6 to 8 become ghosts numbered 1 to
    // 3. The x range ends at 1.0 while the zone starts at 3.9 - 1.7 = 2.2, so no ball begins
    // inside the zone.
    for (int i = 0; i < 9; ++i) {
        const bool ghost = i >= 6;
        Vec2 p{Random::range(-7.0f, 1.0f), Random::range(-3.4f, 2.8f)};
        Vec2 v = Random::insideUnitCircle().normalized() * Random::range(3.0f, 5.0f);
        spawnBall(s, p, v, ghost, ghost ? i - 5 : i + 1);
    }

    addSampleHeader(s, "物理 · <color=#3de0ff>触发区与弹跳</color>",
                    "点击放下一个球   <color=#ffb02e>G</color> 切换普通/幽灵球   "
                    "<color=#ffb02e>空格</color> 踢一脚");
    Entity& ctl = s.createEntity("Playground");
    auto& play = ctl.addComponent<PhysicsPlayground>();
    play.readout = &addReadout(s, "Readout");
    play.zone = &zone;

    // Unattended: drop a ball into the zone, then a ghost, then kick everything.
    auto& demo = ctl.addComponent<DemoScript>();
    // The steps inject input rather than calling drop or kick, so the demo exercises the same path
    // as a user. The first tap hits the zone's centre; G must come before the second tap for that
    // ball to be a ghost.
    demo.at(0.3f,
            [] {
                InputInjector::tap(0, DemoScript::worldToScreen({3.9f, -0.2f, 0}));
            })
        .at(0.7f, [] { InputInjector::tapKey(Key::G); })
        .at(0.8f,
            [] {
                InputInjector::tap(0, DemoScript::worldToScreen({0.5f, 2.0f, 0}));
            })
        .at(1.2f, [] { InputInjector::tapKey(Key::Space); });
}

}  // namespace sd::samples
