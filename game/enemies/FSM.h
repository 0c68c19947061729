#pragma once
// The standard enemy: it waits where it was released until the ship comes within its
// detection range, follows the ship over the path-finding graph, and once the ship is in
// range again fires until it dies: one bullet a second, or a volley of three every 1.2 s with
// levelType 2 (the tuning's intervals and volley). The collection wave can heighten it (8 hit
// points, yellow, full size). Before
// the tutorial is finished it never fires and drifts slowly toward the ship. Used by the
// pooled kinds emeny, HelpEnemy and HelpBoss.
//
// States: Search (path movement off, no fire) -> Track (follow the ship) -> Att (fire; stays
// there until the enemy is put away). Every activation starts in Search. The template installs
// the states (EnemyStates); the machine runs them as Istate.
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/PoolIstae.h"

class FSM : public FSMabstract, public PoolIstae {
public:
    /// The standard enemy's designer values (content/data/enemy_tuning.json "FSM").
    struct Tuning {
        float singleInterval = 0;  // seconds between single shots
        float volleyInterval = 0;  // seconds between volleys (levelType 2)
        /// A volley's bullets: offsets added to the launch point's up direction, in order.
        std::vector<sd::Vec3> volleyOffsets;
        float tutorialDrift = 0;   // world units per second toward the ship in the tutorial
        int heightenHP = 0;        // a collection guard's hit points
        float heightenSeconds = 0; // seconds it takes to grow to full size
    };
    void setTuning(Tuning t) { tuning_ = std::move(t); }
    const Tuning& tuning() const { return tuning_; }

    void awake() override;
    void onEnable() override;
    void update() override;
    /// The pool handed this enemy out (at its place): it takes the path graph under it.
    void OnEnter() override;

    void TransitionState(StateType type);
    /// Entry of Att: starts firing once the tutorial is finished.
    void Att();
    /// The collection wave's guard: 8 hit points, yellow, full size.
    void heighten();
    /// Stops the firing routine, if one runs.
    void stopFire();

    /// True when the ship is strictly closer than rangeOffset (all three coordinates count).
    bool shipInRange() const;

    StateType nowStateType = StateType::Search;
    StateMap states;
    /// The enemy's record (set by the template); copied into the base at first activation.
    EmenyAttribute* attribute = nullptr;
    Istate* currentState = nullptr;
    bool isHeight = false;
    /// The launch point, the child named "子弹发射点".
    sd::Entity* createBulletPoint = nullptr;
    bool bounchLock = false;
    bool xunluDaoda = false;

private:
    sd::Routine StartBullet();
    void fireOne(sd::Vec3 offset);

    bool activatedOnce_ = false;
    sd::RoutineHandle fireRoutine_;
    Tuning tuning_;
};
