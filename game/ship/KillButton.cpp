/*
 * Switches the muzzle flash with the press and calls AttBullet on pointer down only, not on
 * release.
 */
#include "game/ship/KillButton.h"

#include "engine/scene/Entity.h"
#include "game/ship/PlayerManger.h"

void KillButton::onPointerDown(const sd::ui::PointerEvent&) {
    if (kaihuoEffect) kaihuoEffect->setActive(true);
    if (PlayerManger::instance) PlayerManger::instance->AttBullet();
}

void KillButton::onPointerUp(const sd::ui::PointerEvent&) {
    if (kaihuoEffect) kaihuoEffect->setActive(false);
}
