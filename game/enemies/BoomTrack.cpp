/*
 * Renews movement and destination each frame, so the chase resumes after a held run stopped it.
 */
#include "game/enemies/BoomTrack.h"

#include "game/enemies/BoomFSM.h"

void BoomTrack::setTrack(BoomFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void BoomTrack::OnUpdate() {
    FSMabstract::pathMove(attribute, true);
    FSMabstract::pathTarget(attribute, FSMabstract::ship());
}
