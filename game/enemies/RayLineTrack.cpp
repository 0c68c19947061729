#include "game/enemies/RayLineTrack.h"

#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/RayLineFSM.h"

void RayLineTrack::setTrack(RayLineFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void RayLineTrack::OnEnter() {
    message->Att();
}

void RayLineTrack::OnUpdate() {
    // The beam locks the laser enemy in place; between beams it follows the ship.
    if (attribute && !attribute->isNotMove) FSMabstract::pathMove(attribute, true);
    FSMabstract::pathTarget(attribute, FSMabstract::ship());
}
