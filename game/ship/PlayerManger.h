#pragma once
// The player's ship: movement, hit points, experience and level, damage and healing, dash,
// wrap-around, the restriction gauge and the wave-refresh timer, plus the weapon state the
// weapons fire with and the switches the buffs turn on. One per game scene; published in
// `instance` at creation.
#include "engine/scene/Behaviour.h"
#include "game/ship/BulletType.h"

class PlayerManger : public sd::Behaviour {
public:
    static PlayerManger* instance;

    void awake() override;
    void onDestroy() override;

    /// After the warp: the joystick may move the ship again, rotation back to 0.
    void closeJump();
    /// Shows the astronaut.
    void OutSpaceShip();
    void openShield();
    void closeShield();

    float HP = 10;
    float maxHP = 10;
    BulletType playerBulletType = BulletType::player;
    sd::Entity* player = nullptr;
    sd::Entity* shield = nullptr;
    sd::Entity* spaceMan = nullptr;
    sd::Entity* zuliJiance = nullptr;
    bool isMove = true;
    bool isExistShield = false;
};
