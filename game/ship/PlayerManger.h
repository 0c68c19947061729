#pragma once
// The player's ship, the one object the player steers. It moves the ship (or, on the space
// walk, the astronaut) from the on-screen joystick with an acceleration model, keeps hit
// points, experience and level, takes damage, heals, dashes, wraps around the play field's
// edges, reacts to the tutorial's markers, runs the restriction gauge and the wave-refresh
// timer, and fires the current weapon by hand or automatically. One per game scene; published
// in `instance` at creation. Its first frame comes before the run controller's (execution
// order -50) so the pre-run loadout lands on top of the start-of-run values.
//
// Units: world units, seconds, degrees. Per frame: update (timers, heading, keys); per
// physics step: fixedUpdate (movement).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/flow/RunEvents.h"
#include "game/profile/PlayerSkin.h"
#include "game/ship/BulletType.h"
#include "game/ship/ShipTuning.h"
#include "game/ship/WeaponTable.h"

namespace sd {
class EntityTemplate;
class ParticleEmitter;
class RigidBody;
class SpriteRenderer;
class TextMesh;
namespace ui {
class Joystick;
class Slider;
}  // namespace ui
}  // namespace sd

class BulletManger;

class PlayerManger : public sd::Behaviour {
public:
    static PlayerManger* instance;
    static constexpr int kExecutionOrder = -50;
    int executionOrder() const override { return kExecutionOrder; }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void onTriggerEnter(sd::Collider& other) override;
    void onCollisionEnter(const sd::Collision& collision) override;

    // --- contacts, by the other Entity (what the physics callbacks hand on)
    void triggerEnter(sd::Entity& other);
    void collisionEnter(sd::Entity& other);

    // --- hit points, experience, level
    /// Damage; always returns true.
    bool redureHP(int i) { return redureHP(i, HurtSource::Unknown); }
    /// Damage from a known source (the run's news says what hit the ship).
    bool redureHP(int i, HurtSource by);
    void addHP(float i);
    /// One experience point (and one run coin).
    void addExp();
    void upPlayerLv();

    // --- movement and scene switches
    /// The dash.
    void Miss();
    /// Locks the ship on the warp device.
    void jump(sd::Entity& jumpTransform);
    void closeJump();
    void FrozenPlayer();
    void clearJoy();
    void returnToJoy();
    void OutSpaceShip();
    void InSpaceShip();
    void slowSpeed() { maxSpeed = tuning_.slowMaxSpeed; }
    void returnSpeed() { maxSpeed = tuning_.maxSpeed; }
    void enterStarRange() { maxAcceleration = tuning_.starAcceleration; }
    void exitStarRange() { maxAcceleration = tuning_.starExitAcceleration; }
    /// The base top speed becomes `percent` (the value replaces the old one).
    void AddSpeed(float percent);

    // --- buff switches
    void openShield();
    void closeShield();
    void openSuckBoold() { isExistSuckBoold = true; }
    void openIronBody() { isExistIronBody = true; }
    /// The death-blow buff: a hit that leaves 1 hit point sets the bullets' damage to 30 (the
    /// tuning's deathBlowHP and deathBlowAggress).
    void openDeathBlow() { isExistDeathBlow = true; }
    void AddHit();
    void openGear();
    void changeBig();
    void changeSmall();

    // --- restriction gauge and refresh timer
    void daoXianzhiTimer();
    void clearXianzhiJindu();
    void StopEmenyTimer() { isStopEmenyTimer = true; }
    void ContinerEmenyTimer() { isStopEmenyTimer = false; }
    void ClearEmenyTimer() { EmenyTimer = 0; }

    // --- texts over the ship
    void setTipIcon(const std::string& txt, float time, bool loopFlg);
    void closeStartIcon();
    void Unlock();
    void openPoP(const std::string& str);
    void openPoP(const std::string& str, sd::Color color);

    // --- readouts
    float getHP() const { return HP; }
    /// What the HUD shows of the ship (carried by the ship's events).
    ShipStatus status() const;
    float getMaxHP() const { return maxHP; }
    sd::Vec3 getPlayerPost0ion() const;
    /// The stored joystick heading in degrees, minus 90 (the ship's nose is its up axis).
    float GetRightAngle() const;
    /// The gauge's current reading, 0..1 (the widget's value when there is one).
    float xianzhiValue() const { return xianzhiValue_; }

    // --- weapons (the weapon table: content/data/weapons.json)
    void AttBullet();
    void openAutoBullet();
    void closeAutoBullet();
    void startAutoBullet() { isAutoBullet = true; }
    void changeBulletType(BulletType type) { playerBulletType = type; }
    /// Fires one volley of `weapon` (nothing while its cool-down runs); each bullet takes the
    /// kind in `playerBulletType` at that moment.
    void volley(const Weapon& weapon);
    /// The automatic routine: a volley of `weapon` at once and then every `autoInterval`
    /// seconds. It keeps the weapon's pattern until stopped, whatever the kind becomes.
    sd::Routine autoFire(Weapon weapon);
    void setWeapons(WeaponTable table) { tuning_.weapons = std::move(table); }
    const WeaponTable& weapons() const { return tuning_.weapons; }

    // --- designer values
    using Tuning = ShipTuning;
    /// Takes the designer values and starts the run's values from them (hit points, speeds,
    /// acceleration, the experience table). The scene builder calls it before the first frame.
    void setTuning(Tuning tuning);
    const Tuning& tuning() const { return tuning_; }

    // Fields, in the order the game's documents list them. "scene" marks designer values
    // set by the scene builder.
    sd::Entity* kaihuoEffect = nullptr;       // muzzle flash (scene)
    float EmenyTimer = 0;                     // seconds since the fight last changed
    bool isAtt = false;                       // a weapon's cool-down runs (the big gun's)
    float attTimer = 0;                       // seconds of that cool-down
    float XianZhiTimer = 0;                   // seconds on the restriction gauge
    bool isDaoXianzhiTimer = false;           // the restriction is active and its gauge drains
    bool isXianzhiTimer = false;              // the gauge's clock runs
    sd::ui::Slider* xianzhi_jindu = nullptr;  // the restriction gauge, 0..1 (scene)
    bool isStopEmenyTimer = false;
    sd::Vec3 initLocalScale{1, 1, 1};                 // resting scale
    sd::SpriteRenderer* HitSpriteRenderer = nullptr;  // the hat (scene)
    std::array<sd::Sprite, 3> skins;                  // ship sprites by PlayerSkin (scene)
    float joy_x = 0, joy_y = 0;                   // last joystick heading with both axes non-zero
    sd::ui::Joystick* fixedJoystick = nullptr;    // (scene)
    float speed = 0;                              // the astronaut's walking speed (tuning)
    int aggress = 1;                              // damage of one player bullet hit
    float nowspeed = 0;                           // the ship's current speed
    const sd::EntityTemplate* bullet = nullptr;   // the ship's bullet (scene)
    const sd::EntityTemplate* canying = nullptr;  // dash afterimage (scene)
    bool bringSignal = false;
    sd::Entity* spaceMan = nullptr;  // the astronaut (scene)
    bool isAutoBullet = false;
    int exp = 0;
    float needUpExp = 0;
    std::vector<int> lv_needExp;  // the experience table (tuning)
    int playerLV = 0;
    sd::ParticleEmitter* particleSystem = nullptr;  // engine trail (scene)
    sd::Entity* shadow = nullptr;                   // (scene)
    sd::Entity* shield = nullptr;                   // (scene)
    bool isBounch = false;
    bool shipisMove = true;
    bool spaceManisMove = false;
    sd::Entity* zuliJiance = nullptr;  // hidden while the astronaut is out (scene)
    float maxSpeed = 0;         // (tuning)
    float initMaxSpped = 0;     // the base top speed (tuning; modules and buffs raise it)
    float maxAcceleration = 0;  // speed change per second (tuning)
    sd::Vec3 velocity{};
    float HP = 0, maxHP = 0;  // (tuning; modules raise them)
    BulletType playerBulletType = BulletType::player;
    sd::Entity* player = nullptr;
    bool isMove = true;
    sd::TextMesh* tipText = nullptr;  // (scene)
    PlayerSkin playerSkin = PlayerSkin::nomal;
    float yuanSpeed = 0;
    sd::Entity* createBulletPoint = nullptr;
    sd::Entity* specialCreateBulletPoint = nullptr;
    sd::Entity* createBulletWeibuPoint = nullptr;
    bool isExistShield = false, isExistIronBody = false, isExistSuckBoold = false;
    bool isExistDeathBlow = false;
    sd::Entity* playerPop = nullptr;  // pop-up text over the ship (scene)
    sd::Entity* Gear = nullptr;       // escort gear (scene)
    sd::SpriteRenderer* playerSprite = nullptr;
    sd::RoutineHandle attRoutine;
    sd::Vec3 initScale{1, 1, 1};
    bool suo = false, suo2 = false;
    bool createOneEmeny = false, createOneyunshi = false;

    /// Columns of the main play area and of the tutorial's area (world x).
    static constexpr float kMainColumnX = 435.0f;
    static constexpr float kTutorialColumnX = 2.15f;
    /// Where the pop-up label rests over the ship (local units).
    static constexpr sd::Vec3 kPopRest{1.66f, 0.8f, 0.0f};
    /// True while the ship's body is locked in place (warp, scene bindings).
    bool isFrozen() const { return frozen_; }

private:
    void frameXianzhi(float dt);
    void frameEmenyTimer(float dt);
    void frameKeys();
    void shipMove(float dt);
    void spaceManMove(float dt);
    void wrapAround(const sd::Entity& edge);
    void setTrail(float duration, float lifetime);
    void spawnCanying(std::optional<float> spd);
    void changeScale(sd::Vec3 to);
    /// One bullet of a volley, started from `muzzle`; null when none could leave.
    BulletManger* fire(sd::Entity* muzzle, sd::Vec3 offset);
    sd::Entity* muzzle(Muzzle which) const;
    void startAuto(sd::Routine routine);
    void setXianzhiValue(float v);
    sd::Routine missAfterimages();
    sd::Routine missEnd();
    void setFrozen(bool frozen);

    float xianzhiValue_ = 0;
    sd::Tween restTween_;
    sd::Vec3 restTarget_{};
    bool gamepadFire_ = false;
    bool dashing_ = false;
    float speedBeforeDash_ = 0;
    bool frozen_ = false;
    Tuning tuning_;
    float attCooldown_ = 0;  // seconds of the cool-down that runs
};
