#pragma once
// The turret (pooled kind RotateBatteryEnemy). It chases the ship and, from the moment it
// sees it, fires a turret shell from its barrel every fireInterval (0.5 s) until it dies.
//
// States (one file each):
//   RotateBatterySearch  entry: path movement off. Each frame: the ship closer than
//                        rangeOffset -> Track.
//   RotateBatteryTrack   entry: the firing routine starts (the first shell leaves at once).
//                        Each frame: path movement on, destination the ship. Nothing leaves
//                        Track.
//   RotateBatteryAtt     never entered.
// It fires even while the run is held (standing still then). A reused turret resumes in the
// state it had: one that had reached Track follows the ship without firing.
#include <memory>

#include "engine/routine/Routine.h"
#include "game/enemies/EnemyType.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/PoolIstae.h"

namespace sd {
class AudioClip;
}

class RotateBatteryFSM : public FSMabstract, public PoolIstae {
public:
    /// The turret's designer values (content/data/enemy_tuning.json "RotateBatteryFSM").
    struct Tuning {
        float fireInterval = 0;  // seconds between two shells
    };
    void setTuning(const Tuning& t) { tuning_ = t; }
    const Tuning& tuning() const { return tuning_; }

    void awake() override;
    void onEnable() override;
    void update() override;
    /// The pool handed this enemy out: it takes the path graph under it.
    void OnEnter() override;

    void TransitionState(StateType type);
    /// Starts the firing routine (entry of Track).
    void Att();
    void StopAtt() {}

    EnemyType type = EnemyType::Rotate;
    StateMap states;
    Istate* currentState = nullptr;
    EmenyAttribute* attribute = nullptr;
    /// The barrel's end, the child named "子弹发射点".
    sd::Entity* createBulletPoint = nullptr;

    std::shared_ptr<const sd::AudioClip> shotSound;

private:
    sd::Routine fireRoutine();
    void fireOne();

    bool activatedOnce_ = false;
    Tuning tuning_;
};
