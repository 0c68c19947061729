#pragma once
// The flash enemy (pooled kind flashEnemy). It chases the ship and, whenever the ship comes
// within 5 units, winds up for half a second and dashes straight ahead for 0.3 s at
// flashSpeed. It never fires: touching the ship costs the ship a hit point and destroys the
// flash enemy, which counts as a kill like any other death.
//
// States (one file each):
//   FlashSearch  entry: path movement off, trail hidden. Each frame: the ship closer than
//                rangeOffset -> Track.
//   FlashTrack   entry: trail hidden. Each frame: path movement on, destination the ship.
//   FlashAtt     the dash. entry: dash clock at 0, trail shown, wind-up cue. Until 0.5 s it
//                keeps following its path; from 0.5 to 0.8 s it dashes along its facing;
//                past 0.8 s -> Track.
// Before the state's step, the ship within 5 units sends any state but Att to Att, so with a
// rangeOffset under 5 it goes from Search straight to the dash, and with the ship staying
// close it dashes every 0.8 s. While the run is held nothing moves and the dash clock stands
// still. A reused flash enemy resumes in the state it had.
#include <memory>

#include "game/enemies/EnemyType.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/PoolIstae.h"

namespace sd {
class AudioClip;
class Collider;
}  // namespace sd

class FlashFSM : public FSMabstract, public PoolIstae {
public:
    /// The flash enemy's designer values (content/data/enemy_tuning.json "FlashFSM"; its dash
    /// speed is the template's flashSpeed).
    struct Tuning {
        float dashRange = 0;   // the dash starts whenever the ship is within this, world units
        float windUpTime = 0;  // seconds of wind-up before the dash (the cue closes over it)
        float attTime = 0;     // seconds from the wind-up's start to the dash's end
        float windUpFrom = 0;  // the cue's scale when the wind-up starts...
        float windUpTo = 0;    // ... and when the dash leaves
    };
    void setTuning(const Tuning& t) { tuning_ = t; }
    const Tuning& tuning() const { return tuning_; }

    void awake() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(sd::Collider& other) override;
    /// The pool handed this enemy out: it takes the path graph under it.
    void OnEnter() override;

    void TransitionState(StateType type);
    /// The flash enemy never fires.
    void Att() {}

    // What the states ask of their kind.
    /// Shows or hides the dash trail (hiding stops it; its last sparks fade out).
    void showTrail(bool on);
    /// The half second before a dash: the closing ring around the enemy.
    void windUp();
    /// The first frame of a dash: the wind-up cue goes, the dash sound plays.
    void beginDash();
    /// One frame of a dash: straight along the facing at flashSpeed.
    void dashFrame(float dt);

    EnemyType type = EnemyType::Flash;
    StateMap states;
    /// The dash trail (a particle emitter on a child).
    sd::Entity* tuowei = nullptr;
    /// Dash speed, world units per second (the template's).
    float flashSpeed = 0;
    Istate* currentState = nullptr;
    EmenyAttribute* attribute = nullptr;
    sd::Entity* createBulletPoint = nullptr;
    StateType stateType = StateType::Search;

    /// The wind-up ring (a child, hidden at rest) and the dash's sound.
    sd::Entity* windUpCue = nullptr;
    std::shared_ptr<const sd::AudioClip> dashSound;

private:
    /// The ship within dashRange, found by an overlap query on the "Player" layer.
    bool shipWithinDash() const;

    bool activatedOnce_ = false;
    Tuning tuning_;
};
