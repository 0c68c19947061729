#pragma once
// The bomber (pooled kind Emeny2). It chases the ship and explodes when the ship enters its
// trigger circle: the blast pushes every body around it away and costs the ship a hit point.
// A blast that reaches the ship takes the bomber off the field at once, without the death
// routine: no kill, no drop (its place in the wave is given back). A bomber without
// aroundObjects2 only shows its blast and hurts nobody.
//
// States (one file each):
//   BoomSearch  entry: path movement off. Each frame: the ship closer than rangeOffset ->
//               Track.
//   BoomTrack   each frame: path movement on, destination the ship.
//   BoomAtt     entry: Att(), the blast. It keeps following the ship, as Track left it; each
//               new contact of the trigger circle (ChildTriggerScript) enters it again and
//               blows again.
// While the run is held the bomber stands still. A reused bomber resumes in the state it had.
#include <cstdint>
#include <memory>

#include "game/enemies/EnemyType.h"
#include "game/enemies/FSMabstract.h"
#include "game/flow/PoolIstae.h"

namespace sd {
class AudioClip;
class Collider;
class EntityTemplate;
}  // namespace sd
class ChildTriggerScript;

class BoomFSM : public FSMabstract, public PoolIstae {
public:
    /// The behaviour on the trigger circle (a class of its own, game/enemies/ChildTriggerScript.h).
    using ChildTriggerScript = ::ChildTriggerScript;

    void awake() override;
    void onEnable() override;
    void update() override;
    /// The pool handed this enemy out: it takes the path graph under it.
    void OnEnter() override;

    void TransitionState(StateType type);
    /// Entry of BoomAtt: the blast effect at the bomber, and the push when aroundObjects2 is
    /// set.
    void Att();
    /// Pushes every collider on targetLayer2 within radius2 + 1 away from the bomber; a push
    /// that reaches the ship costs it a hit point and takes the bomber off the field.
    void Explosion();

    /// The blast effect, cloned at each blast (it removes itself).
    const sd::EntityTemplate* boomXG = nullptr;
    /// The area of the push; nothing is pushed when it is not set.
    sd::Collider* aroundObjects2 = nullptr;
    EnemyType type = EnemyType::Boom;
    StateMap states;
    sd::Entity* tuowei = nullptr;
    float flashSpeed = 0;
    Istate* currentState = nullptr;
    EmenyAttribute* attribute = nullptr;
    sd::Entity* createBulletPoint = nullptr;
    sd::Entity* createWeiBulletPoint = nullptr;
    /// Push factor: a body dx, dy from the bomber is moved by (dx, 1 + dy) times bei (the
    /// template's).
    float bei = 0;
    /// Push radius less 1, world units (the template's).
    float radius2 = 0;
    /// Layers of the bodies the blast pushes.
    std::uint32_t targetLayer2 = 0;

    std::shared_ptr<const sd::AudioClip> blastSound;

    /// The bomber's designer values (content/data/enemy_tuning.json "BoomFSM").
    struct Tuning {
        float pushSeconds = 0;  // seconds a pushed body takes to reach its place
    };
    void setTuning(const Tuning& t) { tuning_ = t; }
    const Tuning& tuning() const { return tuning_; }

private:
    bool activatedOnce_ = false;
    Tuning tuning_;
};
