/*
 * Turns key presses, button clicks and clicks in the arena into changes on the ship's NavFollower
 * and the chaser. Keys and buttons share the toggle methods, and the follower's own flags are the
 * only state, so the labels are derived from them again at the end of each update.
 */
#include "samples/NavPlayground.h"

#include "engine/input/Input.h"
#include "engine/nav/NavFollower.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "samples/PhysicsSample.h"
#include "samples/SampleKit.h"

namespace sd::samples {

// Looked up on each call and not cached, so a ship that is gone or has no follower gives null,
// which callers have to check.
NavFollower* NavPlayground::follower() const {
    Entity* e = ship.get();
    return e ? e->getComponent<NavFollower>() : nullptr;
}

// True means that the destination was set, not that it can be reached; the readout reports that
// from the path.
bool NavPlayground::sendTo(Vec2 world) {
    NavFollower* f = follower();
    if (!f || !PhysicsArena::contains(world)) return false;
    f->setDestination(world);
    return true;
}

void NavPlayground::toggleMove() {
    if (NavFollower* f = follower()) f->canMove = !f->canMove;
}

void NavPlayground::toggleTurn() {
    if (NavFollower* f = follower()) f->canRotate = !f->canRotate;
}

void NavPlayground::toggleChaser() {
    if (Entity* c = chaser.get()) c->setActive(!c->activeSelf());
}

void NavPlayground::update() {
    if (Input::getKeyDown(Key::M)) toggleMove();
    if (Input::getKeyDown(Key::T)) toggleTurn();
    if (Input::getKeyDown(Key::C)) toggleChaser();
    if (const Camera* cam = Camera::main()) {
        for (Vec2 p : worldPresses(scene())) {
            Vec3 w = cam->screenToWorld({p.x, p.y, 10});
            sendTo({w.x, w.y});
        }
    }
    // Comes after the input handling so that the labels already show this frame's key toggles.
    refresh();
}

void NavPlayground::refresh() {
    NavFollower* f = follower();
    if (!f) return;
    auto onOff = [](bool on) {
        return on ? "<color=#33ff66>开</color>" : "<color=#ff3dbb>关</color>";
    };
    const Entity* c = chaser.get();
    if (moveButton)
        buttonLabel(*moveButton)->setText(format("移动 canMove：%s (M)", onOff(f->canMove)));
    if (turnButton)
        buttonLabel(*turnButton)->setText(format("转向 canRotate：%s (T)", onOff(f->canRotate)));
    if (chaserButton)
        buttonLabel(*chaserButton)->setText(format("追踪者：%s (C)", onOff(c && c->activeSelf())));
    if (!readout) return;
    // Checked before path() is read; until there is a path, the readout shows a hint instead.
    if (!f->hasPath()) {
        readout->text = "点击场地，飞船会绕开障碍飞过去";
        return;
    }
    // The follower counts as arrived within its end distance, 0.15 in this sample, so the
    // remainder is shown as 0 on arrival and not as a small leftover.
    readout->text = format(
        "路径 %d 个点 · 长 %.1f · 剩余 %.1f · %s · %s", static_cast<int>(f->path().points.size()),
        f->path().length(), f->reachedEndOfPath() ? 0.0f : f->remainingDistance(),
        f->path().complete ? "能到达目标" : "<color=#ff3dbb>到不了，停在最近处</color>",
        f->reachedEndOfPath() ? "<color=#33ff66>已到达</color>" : "飞行中");
}

}  // namespace sd::samples
