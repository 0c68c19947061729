/*
 * Publishes the component through a static pointer and reveals two tutorial markers, skipping
 * unset ones.
 */
#include "game/flow/EntityConstant.h"

#include "engine/scene/Entity.h"

EntityConstant* EntityConstant::instance = nullptr;

void EntityConstant::showJiaochengZuobiao() {
    if (jioacheng_Zuobiao2) jioacheng_Zuobiao2->setActive(true);
    if (jioacheng_Zuobiao3) jioacheng_Zuobiao3->setActive(true);
}
