/*
 * Turns keys and pointer presses into changes to the ball scene, then rebuilds the readout text
 * from the balls that exist at that moment. Key handling comes first in a frame, so a press in the
 * same frame as G already uses the new ball kind, and a ball dropped this frame is meant for this
 * frame's count.
 */
#include "samples/PhysicsPlayground.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Scene.h"
#include "samples/BouncingBall.h"
#include "samples/PhysicsSample.h"
#include "samples/SampleKit.h"
#include "samples/TriggerZone.h"

namespace sd::samples {

// The 0.4 margin exceeds the ball radius of 0.35, so a new ball starts clear of the walls. Refused
// drops leave dropped_ unchanged; accepted ones are numbered from 101, apart from the starting
// balls' small numbers.
bool PhysicsPlayground::drop(Vec2 world) {
    if (!PhysicsArena::contains(world, 0.4f)) return false;
    if (static_cast<int>(scene().findComponents<BouncingBall>().size()) >= maxBalls) return false;
    Vec2 v = Random::insideUnitCircle().normalized() * Random::range(2.5f, 4.5f);
    PhysicsSample::spawnBall(scene(), world, v, dropGhosts, 100 + ++dropped_);
    return true;
}

void PhysicsPlayground::kick() {
    for (BouncingBall* b : scene().findComponents<BouncingBall>()) {
        if (auto* rb = b->entity().getComponent<RigidBody>())
            rb->addForce(Random::insideUnitCircle().normalized() * 3.0f, ForceMode::Impulse);
    }
}

void PhysicsPlayground::update() {
    if (Input::getKeyDown(Key::G)) dropGhosts = !dropGhosts;
    if (Input::getKeyDown(Key::Space)) kick();
    if (const Camera* cam = Camera::main()) {
        for (Vec2 p : worldPresses(scene())) {
            Vec3 w = cam->screenToWorld({p.x, p.y, 10});
            drop({w.x, w.y});
        }
    }
    // The readout is optional; input has already been handled by here.
    if (!readout) return;
    int bounces = 0, balls = 0;
    for (BouncingBall* b : scene().findComponents<BouncingBall>()) {
        bounces += b->bounces;
        ++balls;
    }
    std::string text =
        "球 " + std::to_string(balls) + " 个 · 碰撞 " + std::to_string(bounces) + " 次";
    if (zone)
        text += "\n触发区：进入 " + std::to_string(zone->enters) + " 次 · 离开 " +
                std::to_string(zone->exits) + " 次";
    text += std::string("\n点击放下：") +
            (dropGhosts ? "<color=#a45cff>幽灵球</color>" : "<color=#3de0ff>普通球</color>");
    readout->text = text;
}

}  // namespace sd::samples
