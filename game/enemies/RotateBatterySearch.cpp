/*
 * Switches the turret's path movement off on entry and hands over to Track once the ship is closer
 * than rangeOffset; a null attribute keeps it waiting.
 */
#include "game/enemies/RotateBatterySearch.h"

#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/RotateBatteryFSM.h"

void RotateBatterySearch::setSearch(RotateBatteryFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void RotateBatterySearch::OnEnter() {
    FSMabstract::pathMove(attribute, false);
}

void RotateBatterySearch::OnUpdate() {
    if (attribute && message->shipCloserThan(attribute->rangeOffset))
        message->TransitionState(StateType::Track);
}
