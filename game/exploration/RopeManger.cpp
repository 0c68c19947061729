/*
 * Drives one two-point line for two uses: open and close switch the per-frame following of ship
 * and astronaut, while writeLine and clearLine set the line directly. Both share the renderer, so
 * while isOpen is set, update can overwrite the ends that writeLine placed.
 */
#include "game/exploration/RopeManger.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/RunState.h"
#include "game/ship/AudioManger.h"
#include "game/ship/PlayerManger.h"

RopeManger* RopeManger::instance = nullptr;

void RopeManger::awake() {
    instance = this;
    lineRenderer = entity().getComponent<sd::LineRenderer>();
    // Points 0 and 1 are written later, so the line needs at least two; a longer one keeps its
    // count.
    if (lineRenderer && lineRenderer->positionCount() < 2) lineRenderer->setPositionCount(2);
    // A sector starting ends whatever line the robot was drawing.
    sectorSub_ = RunState::events().subscribe<SectorStarted>(
        RunListener::Exploration, [this](const SectorStarted&) { clearLine(); });
}

void RopeManger::start() {
    show(false);
    follow();
}

void RopeManger::update() {
    if (isOpen) follow();
}

void RopeManger::follow() {
    if (!lineRenderer) return;
    PlayerManger* ship = PlayerManger::instance;
    EntityConstant* refs = EntityConstant::instance;
    // Each end is set on its own: if the ship or the astronaut is missing, that point stays where
    // it was.
    if (ship && ship->player) lineRenderer->setPosition(0, ship->player->position());
    if (refs && refs->spaceMan) lineRenderer->setPosition(1, refs->spaceMan->position());
}

void RopeManger::show(bool on) {
    if (lineRenderer) lineRenderer->setEnabled(on);
}

void RopeManger::open() {
    isOpen = true;
    // Places the ends before the line is shown, so it does not appear at its old position.
    follow();
    show(true);
    if (AudioManger::instance) AudioManger::instance->playEffect(ropeSound);
}

void RopeManger::close() {
    isOpen = false;
    show(false);
}

void RopeManger::writeLine(sd::Vec3 startPoint, sd::Vec3 endPoint) {
    if (!lineRenderer) return;
    show(true);
    lineRenderer->setStartWidth(kWidth);
    lineRenderer->setEndWidth(kWidth);
    lineRenderer->setPosition(0, startPoint);
    lineRenderer->setPosition(1, endPoint);
}

void RopeManger::clearLine() {
    // The robot's own flag (isSignPointLine) is cleared by the robot, which hears of it.
    show(false);
    if (lineRenderer) lineRenderer->setPosition(0, {0, 0, 0});
}
