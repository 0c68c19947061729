#pragma once
// A pilot that plays the game scene through the same inputs a player has: the stick (as a
// gamepad's), the fire key, the dash key, taps on the level-up cards, the walk key. It reads
// what is on the field (enemies, their bullets, the signal point, the warp device) the way a
// player reads the screen, and never changes the game's state itself, so a run it plays is a
// run a player could have played (and a replay of its inputs plays the same).
//
// What it does, in order of urgency: take the level-up card that helps most; on the space walk fetch the signal
// and bring it to the ship; in the ship dodge bullets heading its way, fly into an open warp
// device, go for the signal point once its guards are down, and otherwise fight the nearest
// enemy: close in facing it, then creep and fire.
//
// Runs last in the frame (its input lands at the next frame's start).
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "game/bot/TutorialPilot.h"
#include "game/upgrades/BuffType.h"

class BoomItem;

class PilotBot : public sd::Behaviour {
public:
    struct Options {
        /// Touch the signal point once while guards remain (the refusal), then fight them.
        bool touchSignalEarly = false;
        /// Bring the signal in through the hatch (a trigger) rather than against the hull.
        bool deliverByHatch = true;
        /// Sidestep enemy bullets heading for the ship.
        bool dodge = true;
        /// Distance kept from an awake enemy (world units).
        float standoff = 8.0f;
    };

    int executionOrder() const override { return 1000; }
    void update() override;
    void onDisable() override;

    Options options;
    /// Process-wide: the game scene's builder gives every run a bot (the --bot flag).
    static inline bool flyEveryRun = false;
    /// Process-wide: the bot is there but touches nothing (a replay of a bot's run plays its
    /// recorded input; the bot stays in the scene so the scene is the one that was recorded).
    static inline bool handsOff = false;

    // What it has done (the summary and tests read them).
    int cardsTaken = 0;
    int walksStarted = 0;
    int shotsFired = 0;
    int dodges = 0;
    bool touchedSignalEarly = false;
    const TutorialPilot& tutorialSteps() const { return tutorial_; }

private:
    void stick(sd::Vec2 v);
    void fire(float dt);
    bool takeCard(float dt);
    /// What a level-up card's buff is worth to the bot now.
    static float worth(BuffType type);
    /// The ship's top speed now (units/s).
    static float topSpeed();
    void walk();
    void fly(float dt);
    /// Something that can hurt the ship: where it is, how it moves, and how close it may come
    /// (world units, units/s).
    struct Threat {
        sd::Vec2 at;
        sd::Vec2 velocity;
        float reach = 1.0f;
        /// It moves from `from` to `until` seconds from now (a dash), else all the time.
        float from = 0.0f;
        float until = 1e9f;
    };
    std::vector<Threat> threats() const;
    /// Something solid the ship bumps into and stops at (a patch, a meteorite), or a place it
    /// keeps off (a signal point it does not mean to scan): a circle round its middle.
    struct Obstacle {
        sd::Vec2 at;
        float radius = 1.0f;
    };
    std::vector<Obstacle> obstacles() const;
    /// The field's timed bombs.
    const std::vector<BoomItem*>& bombs() const;
    mutable std::vector<BoomItem*> bombs_;
    mutable bool bombsFound_ = false;
    /// The least room left to the threats over the next moment with this stick held (world
    /// units; negative: a hit). The ship stops where it would run into an obstacle.
    float clearance(sd::Vec2 stickDir, const std::vector<Threat>& near,
                    const std::vector<Obstacle>& blocks) const;
    /// The ship's hit circle now (world units; the size buffs change it).
    static float shipRadius();
    /// The sector is a collection whose signal the bot is after.
    bool collecting() const;
    /// The planned stick, or the nearest one that keeps clear of what flies at the ship.
    sd::Vec2 keepClear(sd::Vec2 want, float dt);
    void fight(sd::Entity& enemy, float dt);
    /// A push away from the enemies too close for comfort (`target`, the one fought, aside).
    sd::Vec2 repel(const sd::Entity* target) const;
    bool fighting_ = false;  // this frame's plan is a fight (it repels the others itself)
    bool toPoint_ = false;   // this frame's plan is the way in to a signal point's scan
    float pointWait_ = 0;    // seconds the guards have been down with no scan begun
    /// After this long, enemies this close to the signal point are cleared before the scan
    /// (seconds, world units).
    static constexpr float kPointPatience = 20.0f;
    static constexpr float kPointGuard = 11.0f;
    /// The stick turned along the side of something solid it heads into.
    sd::Vec2 steerAround(sd::Vec2 want) const;
    void flyTo(sd::Vec3 at, float slowWithin);
    /// The nearest live enemy within reach (`skipGiven`: not the one given up on).
    sd::Entity* nearestEnemy(sd::Vec3 from, float within, bool skipGiven = false) const;
    sd::Entity* chooseTarget() const;
    std::vector<sd::Entity*> liveEnemies() const;
    /// An enemy that follows (and fires at) the ship.
    static bool awake(const sd::Entity& enemy);
    /// An enemy's detection range (world units).
    static float sightOf(const sd::Entity& enemy);
    /// The ship's bullets home on enemies within this distance (world units).
    static constexpr float kAimRange = 10.8f;
    /// Closer than this an awake enemy is not turned to for a shot (world units).
    static constexpr float kCloseTurn = 5.0f;
    /// The ship's top speed and a braking a little under its acceleration (units/s, units/s²).
    static constexpr float kTopSpeed = 6.8f;
    static constexpr float kBraking = 3.5f;
    static constexpr float kAcceleration = 5.0f;
    /// An enemy bullet's hit circle with a little to spare, and an enemy body's reach beyond
    /// the ship's own circle (world units).
    static constexpr float kBulletReach = 0.35f;
    static constexpr float kBodyReach = 1.4f;
    /// The ship's hit circle at scale 1 (world units).
    static constexpr float kShipRadius = 0.6f;
    /// How far ahead the way is flown (seconds), and the room that needs no change of plan.
    static constexpr float kLookAhead = 1.2f;
    /// Enemy bullets are watched from this far (world units).
    static constexpr float kBulletWatch = 14.0f;
    static constexpr float kSafeGap = 0.6f;
    /// Seconds a collection may stand still beside an open warp before the warp is taken.
    static constexpr float kCollectPatience = 25.0f;
    /// No enemy nearer than this for the walk to start (world units).
    static constexpr float kWalkSafeDistance = 16.0f;
    sd::Entity* nearestDrop(sd::Vec3 from, float within) const;

    TutorialPilot tutorial_;
    sd::Vec2 stick_{};
    bool planning_ = false;  // stick() records the plan instead of sending it
    sd::Vec2 plan_{};
    sd::Vec2 shipVelocity_{};  // from the last two frames (units/s)
    sd::Vec3 lastShip_{};
    bool haveLast_ = false;
    float cardWait_ = 0;
    float fireWait_ = 0;
    float walkKeyWait_ = 0;
    float dashWait_ = 0;
    float warpWait_ = 0;
    float collectStall_ = 0;  // seconds collecting with the warp open     // seconds on the device without a jump
    float warpBackOff_ = 0;  // seconds left of flying off it to come in again
    bool hatchRun_ = false;   // lined up under the hatch: straight in
    int aimFrames_ = 0;       // frames left of a shot's turn to the enemy
    float orbitSign_ = 1.0f;  // +1 circles anticlockwise
    // A target whose hit points have not moved for stuckFor_ seconds of firing within range.
    sd::EntityRef stuckTarget_;
    int stuckHP_ = 0;
    float stuckFor_ = 0;
    static constexpr float kStuckPressIn = 5.0f;
    static constexpr float kStuckGiveUp = 15.0f;
    sd::EntityRef ignored_;  // given up on for ignoredFor_ more seconds
    float ignoredFor_ = 0;
    /// The enemy is the one given up on (left out of the nearest enemies and the keeping off).
    bool given(const sd::Entity& enemy) const;
};
