/*
 * Halts path movement on entry, then tests the ship's distance each frame; with a null attribute
 * there is no range to test and it keeps waiting.
 */
#include "game/enemies/RayLineSearch.h"

#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/RayLineFSM.h"

void RayLineSearch::setSearch(RayLineFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}

void RayLineSearch::OnEnter() {
    FSMabstract::pathMove(attribute, false);
}

void RayLineSearch::OnUpdate() {
    if (attribute && message->shipCloserThan(attribute->rangeOffset))
        message->TransitionState(StateType::Track);
}
