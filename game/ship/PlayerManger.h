#pragma once
// The player's ship: movement, hit points, experience and level, damage and healing, dash,
// wrap-around, the restriction gauge and the wave-refresh timer, plus the weapon state the
// weapons fire with and the switches the buffs turn on. One per game scene; published in
// `instance` at creation.
//
// First version: it carries the state and operations the run flow, the HUD and the buffs call.
// Damage, healing and the size buffs work as the ship does; movement, weapons, experience and
// the timers come with the ship.
#include <string>

#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/ship/BulletType.h"

namespace sd {
class SpriteRenderer;
}
namespace sd::ui {
class Joystick;
class Slider;
}  // namespace sd::ui

class PlayerManger : public sd::Behaviour {
public:
    static PlayerManger* instance;
    /// Before the run controller: its start-of-run values must be set when the loadout applies.
    int executionOrder() const override { return -50; }

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// After the warp: the joystick may move the ship again, rotation back to 0.
    void closeJump();
    /// Shows the astronaut.
    void OutSpaceShip();
    void openShield();
    void closeShield();

    /// Damage: breaks the kill combo and resets the refresh timer; a shield absorbs the hit
    /// whole; otherwise the border flashes, HP drops by i and the gauge follows (at exactly 1
    /// with DeathBlow held the bullets hit for 30). A hit at 0 or less opens the death view.
    bool redureHP(int i);
    /// Heals i (never past maxHP), shows "HP+" and i over the ship, re-shows the gauge.
    void addHP(float i);
    /// The pop-up text over the ship (this first version writes it into playerPop's text).
    void openPoP(const std::string& str);
    /// The base top speed becomes `percent` (the value replaces the old one).
    void AddSpeed(float percent);
    void openSuckBoold() { isExistSuckBoold = true; }
    void openIronBody() { isExistIronBody = true; }
    /// The hat (HitSpriteRenderer) / the escort gear (Gear) is shown.
    void AddHit();
    void openGear();
    /// Scales the ship to 2.1 / (0.5, 0.5, 1.6) over 1 s, in-quint; then initLocalScale.
    void changeBig();
    void changeSmall();
    /// The dash (first version: nothing).
    void Miss() {}
    /// Fire modes (first version: the switch only; the weapons fire with the ship).
    void openAutoBullet() { isAutoBullet = true; }
    void closeAutoBullet() { isAutoBullet = false; }
    void StopEmenyTimer() { isStopEmenyTimer = true; }
    void ContinerEmenyTimer() { isStopEmenyTimer = false; }
    /// Back in the ship after the space walk (first version: the astronaut hidden).
    void InSpaceShip();
    /// The joystick may move the ship / the heading cleared and the joystick blocked.
    void returnToJoy() { isMove = true; }
    void clearJoy();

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
    bool isExistSuckBoold = false;
    bool isAutoBullet = false;
    bool isStopEmenyTimer = false;
    float EmenyTimer = 0;  // seconds since the fight last changed
    int aggress = 1;       // damage of one bullet hit
    float initMaxSpped = 7;
    int playerLV = 0;
    float needUpExp = 3;  // experience threshold of the current level
    float joy_x = 0, joy_y = 0;
    sd::Vec3 initLocalScale{1, 1, 1};
    sd::ui::Joystick* fixedJoystick = nullptr;  // scene: the HUD's joystick
    sd::ui::Slider* xianzhi_jindu = nullptr;    // scene: the restriction gauge (0..1)
    sd::Entity* playerPop = nullptr;            // scene: pop-up text over the ship (a TextMesh)
    sd::SpriteRenderer* HitSpriteRenderer = nullptr;  // scene: the hat
    sd::Entity* Gear = nullptr;                       // scene: the escort gear
};
