/*
 * Binds the state to its turret, whose attribute must already be set.
 */
#include "game/enemies/RotateBatteryAtt.h"

#include "game/enemies/RotateBatteryFSM.h"

void RotateBatteryAtt::setAtt(RotateBatteryFSM& fsm) {
    message = &fsm;
    attribute = fsm.attribute;
}
