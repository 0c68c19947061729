#pragma once
// A pilot that plays the game scene through the same inputs a player has: the stick (as a
// gamepad's), the fire key, the dash key, taps on the level-up cards, the walk key. It reads
// what is on the field (enemies, their bullets, the signal point, the warp device) the way a
// player reads the screen, and never changes the game's state itself, so a run it plays is a
// run a player could have played (and a replay of its inputs plays the same).
//
// What it does, in order of urgency: take a level-up card; on the space walk fetch the signal
// and bring it to the ship; in the ship dodge bullets heading its way, fly into an open warp
// device, go for the signal point once its guards are down, and otherwise fight the nearest
// enemy: close in facing it, then creep and fire.
//
// Runs last in the frame (its input lands at the next frame's start).
#include <cstdint>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"

class PilotBot : public sd::Behaviour {
public:
    struct Options {
        /// Touch the signal point once while guards remain (the refusal), then fight them.
        bool touchSignalEarly = false;
        /// Bring the signal in through the hatch (a trigger) rather than against the hull.
        bool deliverByHatch = true;
        /// Sidestep enemy bullets heading for the ship.
        bool dodge = true;
        /// Fighting distance (world units).
        float standoff = 5.0f;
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

private:
    void stick(sd::Vec2 v);
    void fire(float dt);
    bool takeCard(float dt);
    void walk();
    void fly(float dt);
    bool dodgeBullets(float dt);
    void fight(sd::Entity& enemy, float dt);
    void flyTo(sd::Vec3 at, float slowWithin);
    sd::Entity* nearestEnemy(sd::Vec3 from, float within) const;
    sd::Entity* nearestDrop(sd::Vec3 from, float within) const;

    sd::Vec2 stick_{};
    float cardWait_ = 0;
    float fireWait_ = 0;
    float dodgeFor_ = 0;
    sd::Vec2 dodgeDir_{};
    float walkKeyWait_ = 0;
    float dashWait_ = 0;
    float warpWait_ = 0;     // seconds on the device without a jump
    float warpBackOff_ = 0;  // seconds left of flying off it to come in again
    bool hatchRun_ = false;   // lined up under the hatch: straight in
    int aimFrames_ = 0;       // frames left of a shot's turn to the enemy
    float orbitSign_ = 1.0f;  // +1 circles anticlockwise
};
