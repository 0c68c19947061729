/*
 * Keeps the enemy in Search, trail hidden, until the ship is strictly closer than the record's
 * rangeOffset; without a record it never asks for Track.
 */
#include "game/enemies/FlashSearch.h"

#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/FlashFSM.h"

void FlashSearch::setSearch(FlashFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void FlashSearch::OnEnter() {
    FSMabstract::pathMove(attribute, false);
    message->showTrail(false);
}

void FlashSearch::OnUpdate() {
    if (attribute && message->shipCloserThan(attribute->rangeOffset))
        message->TransitionState(StateType::Track);
}
