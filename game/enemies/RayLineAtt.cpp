/*
 * Copies the machine's attribute pointer once; a later change there goes unseen.
 */
#include "game/enemies/RayLineAtt.h"

#include "game/enemies/RayLineFSM.h"

void RayLineAtt::setAtt(RayLineFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}
