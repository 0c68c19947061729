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

    // --- what the enemies and the waves call (first version: plain state changes; the ship's
    // pop-ups, shield, streak break and death view come with the ship)
    /// Takes `i` hit points (never below 0) and restarts the idle timer; returns true.
    bool redureHP(int i);
    /// Heals `i` hit points, up to maxHP.
    void addHP(float i);
    /// Restarts the idle timer that refreshes the wave after 10 s without a hit.
    void ClearEmenyTimer() { EmenyTimer = 0; }

    float HP = 10;
    float maxHP = 10;
    BulletType playerBulletType = BulletType::player;
    sd::Entity* player = nullptr;
    sd::Entity* shield = nullptr;
    sd::Entity* spaceMan = nullptr;
    sd::Entity* zuliJiance = nullptr;
    bool isMove = true;
    bool isExistShield = false;
    bool isExistIronBody = false;
    /// Seconds since the fight last changed; isStopEmenyTimer holds it.
    float EmenyTimer = 0;
    bool isStopEmenyTimer = false;
    /// Damage of one of the ship's bullets.
    int aggress = 1;
    /// The ship's current speed (world units per second).
    float nowspeed = 0;
};
