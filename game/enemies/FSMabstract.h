#pragma once
// The base of every enemy kind: what all enemies share. The player's bullets call ReduceHP;
// a body contact with the ship costs both sides a hit point and knocks the enemy back; a hit
// makes the enemy blink; a death explodes for 1 s, may drop a coin, then counts the kill with
// the wave director and puts the enemy back in its pool, reset by returnInit. Each kind brings
// its own creation, activation and per-frame steps; the base has no virtual operations.
#include <map>
#include <memory>

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/enemies/Istate.h"
#include "game/enemies/StateType.h"
#include "game/ship/BulletHitReceiver.h"

class EmenyAttribute;

namespace sd {
class AudioClip;
struct Collision;
}  // namespace sd

/// A kind's three states by key.
using StateMap = std::map<StateType, std::unique_ptr<Istate>>;

class FSMabstract : public sd::Behaviour, public BulletHitReceiver {
public:
    /// What every kind shares of death, contact and blink (content/data/enemy_tuning.json
    /// "FSMabstract"), set by the kind's template. Seconds, world units.
    struct Tuning {
        float explosionScale = 0;  // the explosion child's full size
        float explosionGrow = 0;   // seconds to reach it
        float deathSeconds = 0;    // from the killing hit to the kill being counted
        float wudiSeconds = 0;     // immunity to body contacts after one
        float bounchSpeed = 0;     // knock-back after a body contact, world units per second
        float bounchSeconds = 0;   // its length from its first frame
        float blinkShown = 0;      // the hurt blink: seconds before the sprite goes clear...
        float blinkHidden = 0;     // ... and seconds clear
    };
    void setBaseTuning(const Tuning& t) { baseTuning_ = t; }
    const Tuning& baseTuning() const { return baseTuning_; }

    /// A bullet of the ship hit this enemy: ReduceHP with the base record.
    void takeBulletHit(sd::Entity& bullet, int att) override { ReduceHP(&bullet, attribute, att); }
    /// Damage entry of the player's bullets: takes `att` hit points from `attribute`; below
    /// zero the enemy dies (a value of exactly 0 survives), otherwise it blinks.
    void ReduceHP(sd::Entity* bulletTransform, EmenyAttribute* attribute, int att);
    /// Stores `att` as the record and starts the death routine.
    void Dead(EmenyAttribute* att);
    void setAttribute(EmenyAttribute* a) { attribute = a; }
    /// Ends the immunity to body contacts (wudiSeconds after one).
    void closeWudi() { isWudi = false; }
    /// Back to the pooled state: hit points, explosion hidden, components on, white sprite.
    void returnInit();
    /// The hurt blink: a hurt effect, blinkShown visible, blinkHidden transparent, then white.
    void Injurd2();
    /// A body contact with the ship (the collision handler calls it for an Entity tagged
    /// "Player").
    void PlayerBodyContact();
    void onCollisionEnter(const sd::Collision& collision) override;

    /// Between Dead and the end of the death routine.
    bool isDying() const { return dying_; }

    /// The knock-back after a body contact is over: the enemy follows its path again.
    void endBounch();

    // What every kind asks about the run.
    /// The ship's Entity, or nullptr.
    static sd::Entity* ship();
    /// True while the run is held (level-up cards, pause, scans): kinds that check it skip
    /// their movement.
    static bool runHeld();
    /// True when the ship is strictly closer than `range` (all three coordinates count).
    bool shipCloserThan(float range) const;

    // Path-finding switches of a record (nothing happens when the record has no follower).
    static void pathMove(EmenyAttribute* a, bool on);
    static void pathTurn(EmenyAttribute* a, bool on);
    static void pathTarget(EmenyAttribute* a, sd::Entity* target);
    /// Fills the record's path-finding parts from the Entity it sits on.
    static void takePathParts(EmenyAttribute* a);
    /// Points the record's path query at the graph under the enemy (the main field's or the
    /// tutorial's): a graph elsewhere in the scene would send it off across the map.
    void bindPathGraph(EmenyAttribute* a);

    EmenyAttribute* attribute = nullptr;
    /// Body contacts are ignored while set.
    bool isWudi = false;
    bool suo = false;

    /// Added to every enemy's coin chance at death (the bank buff sets it).
    static float addBuffCoinPro;
    /// Each death heals the ship by 1 with a chance of 2 in 10 while set.
    static bool buffXixue;

    /// The clone name of the tutorial boss template.
    static constexpr const char* kHelpBossClone = "敌人(教程BOSS)(Clone)";

protected:
    /// The step every kind's TransitionState takes: leaves the current state, makes
    /// states[type] current and enters it.
    static void switchState(StateMap& states, Istate*& current, StateType type);
    /// One frame of the push after a body contact (while attribute->isBounch): path movement
    /// off, straight back from the heading at bounchSpeed; the push ends bounchSeconds after
    /// its first frame. `blink` adds the hurt blink once per push (the laser kind's way).
    void knockBackFrame(bool blink);
    /// The enemy leaves the field without dying (the bomber's blast): no explosion, no kill,
    /// no drop, but its place in the wave is free again.
    void leaveWithoutKill();
    /// Lowers the remaining-enemies counter by one (the flash enemy's death by contact).
    static void lowerLeaveEmeny();
    /// A short sound effect, when the sound is on.
    static void playSound(const std::shared_ptr<const sd::AudioClip>& clip);

    /// For a kind's pool hand-out: every flight starts whole, at initHP, at the rest scale (the
    /// scale of the first hand-out), white, with its components on, even when the last flight
    /// ended in a wave clear (a death routine cut short, hit points lost, a guard heightened).
    void resetForFlight();

private:
    sd::Routine hurtBlink();
    sd::Routine pushBlink();
    sd::Routine Destroy();
    /// After a death: lowers the remaining-enemies counter and shows what is left; `chat` adds
    /// the tutorial's line when the last one goes.
    static void countDownLeaveEmeny(bool chat);
    void setBoxColliderEnabled(bool on);

    bool dying_ = false;
    bool explosionScaleKnown_ = false;
    bool restScaleKnown_ = false;
    sd::Vec3 restScale_{1, 1, 1};
    sd::Vec3 explosionRestScale_{1, 1, 1};
    Tuning baseTuning_;
};
