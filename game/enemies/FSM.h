#pragma once
// The standard enemy: it waits where it was released until the ship comes within its
// detection range, follows the ship over the path-finding graph, and once the ship is in
// range again fires until it dies: one bullet a second, or a volley of three every 1.2 s with
// levelType 2. The collection wave can heighten it (8 hit points, yellow, full size). Before
// the tutorial is finished it never fires and drifts slowly toward the ship. Used by the
// pooled kinds emeny, HelpEnemy and HelpBoss.
//
// States: Search (path movement off, no fire) -> Track (follow the ship) -> Att (fire; stays
// there until the enemy is put away). Every activation starts in Search. The template installs
// the states (EnemyStates); the machine runs them as Istate.
#include "engine/routine/Routine.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/PoolIstae.h"

class FSM : public FSMabstract, public PoolIstae {
public:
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

    /// Offsets of a three-bullet volley, added to the launch point's up direction.
    static constexpr float kVolleyOffsets[3][2] = {{0, 0}, {0, -0.35f}, {-0.3f, 0}};

private:
    sd::Routine StartBullet();
    void fireOne(sd::Vec3 offset);

    bool activatedOnce_ = false;
    sd::RoutineHandle fireRoutine_;
};
