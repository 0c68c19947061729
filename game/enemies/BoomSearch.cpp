/*
 * Holds the bomber still until the ship comes within rangeOffset, then starts Track; without an
 * attribute record it goes on waiting.
 */
#include "game/enemies/BoomSearch.h"

#include "game/enemies/BoomFSM.h"
#include "game/enemies/EmenyAttribute.h"

void BoomSearch::setSearch(BoomFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void BoomSearch::OnEnter() {
    FSMabstract::pathMove(attribute, false);
}

void BoomSearch::OnUpdate() {
    if (attribute && message->shipCloserThan(attribute->rangeOffset))
        message->TransitionState(StateType::Track);
}
