/*
 * Holds what the catalogue items do to the ship in OnEnter, and the factory that turns an id into
 * an item; without a current ship, OnEnter does nothing.
 */
#include "game/meta/BoxItem.h"

#include "game/ship/PlayerManger.h"

void BoxItem_Weapon_Weidan::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->playerBulletType = BulletType::player_weidan;
}

void BoxItem_Weapon_AddBoolean::OnEnter() {
    PlayerManger* ship = PlayerManger::instance;
    if (!ship) return;
    // Both values rise together: a ship at 5 of 8 becomes 8 of 11.
    ship->maxHP += 3;
    ship->HP += 3;
}

void BoxItem_Weapon_Shield::OnEnter() {
    if (PlayerManger::instance) PlayerManger::instance->openShield();
}

std::shared_ptr<BoxItem> makeBoxItem(int id) {
    switch (id) {
        case 1: return std::make_shared<BoxItem_Weapon_Weidan>();
        case 2: return std::make_shared<BoxItem_Weapon_AddBoolean>();
        case 3: return std::make_shared<BoxItem_Weapon_Normal>();
        case 4: return std::make_shared<BoxItem_Weapon_Shield>();
        default: return nullptr;
    }
}
