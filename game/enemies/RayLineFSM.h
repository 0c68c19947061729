#pragma once
// The laser enemy (pooled kind RayLineEnemy). It chases the ship and, from the moment it sees
// it, stops, locks its heading and throws a 12-unit beam for 0.8 s, again and again: 0.5 s of
// aiming (a thin line shows where the beam will go) between beams. The ship loses a hit point
// each time it enters the beam.
//
// States (one file each):
//   RayLineSearch  entry: path movement off. Each frame: the ship closer than rangeOffset ->
//                  Track.
//   RayLineTrack   entry: Att(), the beam routine starts. Each frame: destination the ship,
//                  path movement on unless the beam is out. Nothing leaves Track.
//   RayLineAtt     never entered.
// The beam cycles even while the run is held (the laser then stands still). A body contact
// pushes it back for about 0.3 s with a blink. A reused laser enemy resumes in the state it
// had: one that had reached Track follows the ship without firing.
#include <memory>

#include "engine/routine/Routine.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/PoolIstae.h"

namespace sd {
class AudioClip;
}

class RayLineFSM : public FSMabstract, public PoolIstae {
public:
    /// The laser's designer values (content/data/enemy_tuning.json "RayLineFSM").
    struct Tuning {
        float beamWidth = 0;     // the beam's full width (x scale)
        float beamLength = 0;    // and length (y scale), world units
        float widenSeconds = 0;  // seconds for the beam to reach its width...
        float reachSeconds = 0;  // ... and its length
        float firstAim = 0;      // seconds of aiming before the first beam
        float beamSeconds = 0;   // seconds a beam is out
        float aimSeconds = 0;    // seconds of aiming between beams
    };
    void setTuning(const Tuning& t) { tuning_ = t; }
    const Tuning& tuning() const { return tuning_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    /// The pool handed this enemy out: it takes the path graph under it.
    void OnEnter() override;

    void TransitionState(StateType type);
    /// Entry of Track: starts the beam routine.
    void Att();
    void fantan() {}

    StateMap states;
    EmenyAttribute* attribute = nullptr;
    Istate* currentState = nullptr;
    /// The beam: its x scale is its width, its y scale its length (1, 0, 0 at rest).
    sd::Entity* shexian = nullptr;
    sd::Entity* createBulletPoint = nullptr;
    /// Set when the beam routine starts.
    bool isAtt = false;

    /// The aiming line shown while the next beam is coming (a child, hidden at rest), and the
    /// beam's sound.
    sd::Entity* aimLine = nullptr;
    std::shared_ptr<const sd::AudioClip> beamSound;

private:
    sd::Routine beamRoutine();
    void beamOn();
    void beamOff();
    void showAim(bool on);

    bool activatedOnce_ = false;
    Tuning tuning_;
};
