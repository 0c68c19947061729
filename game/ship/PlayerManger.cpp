#include "game/ship/PlayerManger.h"

#include "engine/scene/Entity.h"

PlayerManger* PlayerManger::instance = nullptr;

void PlayerManger::awake() {
    player = &entity();
    instance = this;
}

void PlayerManger::onDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerManger::closeJump() { isMove = true; }

void PlayerManger::OutSpaceShip() {
    if (zuliJiance) zuliJiance->setActive(false);
    if (spaceMan) spaceMan->setActive(true);
}

void PlayerManger::openShield() {
    isExistShield = true;
    if (shield) shield->setActive(true);
}

void PlayerManger::closeShield() {
    isExistShield = false;
    if (shield) shield->setActive(false);
}

bool PlayerManger::redureHP(int i) {
    EmenyTimer = 0;
    if (HP > 0) HP = HP - static_cast<float>(i) < 0 ? 0 : HP - static_cast<float>(i);
    return true;
}

void PlayerManger::addHP(float i) { HP = HP + i > maxHP ? maxHP : HP + i; }
