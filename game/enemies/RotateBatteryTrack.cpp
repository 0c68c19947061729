/*
 * Starts the firing once, on entry, then switches movement on and renews the ship as destination
 * each frame.
 */
#include "game/enemies/RotateBatteryTrack.h"

#include "game/enemies/RotateBatteryFSM.h"

void RotateBatteryTrack::setTrack(RotateBatteryFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void RotateBatteryTrack::OnEnter() {
    message->Att();
}

void RotateBatteryTrack::OnUpdate() {
    FSMabstract::pathMove(attribute, true);
    FSMabstract::pathTarget(attribute, FSMabstract::ship());
}
