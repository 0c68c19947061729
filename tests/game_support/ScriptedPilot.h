#pragma once
// The scripted pilot of the long runs of the real game scene (the scene tests' soaks and wave
// runs, the replay check, the busy-sector benchmark): the ship flies to the nearest enemy,
// keeps its distance and fires; level-up cards are taken, the wave refresh runs, and the
// sector loop itself (a collection sector's scan, walk and delivery once its guards are down,
// and flying into an open warp device) is played by the pilot bot through the player's
// inputs. The ship's hit points are kept full: the pilot is there to fight sectors for
// minutes or hours, not to die. Call step() before each frame.
#include "game/flow/RunEventChannel.h"

namespace sd {
class Entity;
class EntityTemplate;
class Scene;
}  // namespace sd
class PilotBot;

namespace sd::test {

/// The pilot's ship bullet: a cyan bolt flown by the bullets' behaviour.
const sd::EntityTemplate& shipBulletTemplate();

// Flies the ship by hand and fires; what a player with quick thumbs would do.
class ScriptedPilot {
public:
    explicit ScriptedPilot(sd::Scene& scene);
    ScriptedPilot(const ScriptedPilot&) = delete;
    ScriptedPilot& operator=(const ScriptedPilot&) = delete;

    /// One frame of flying and shooting.
    void step();
    /// The camera over the ship.
    void followCamera();

    int cards = 0;
    int shots = 0;
    int jumps = 0;
    int signals = 0;
    int refreshes = 0;

private:
    bool anySignalOut() const;
    sd::Entity* nearestEnemy() const;
    void fire();

    sd::Scene& scene_;
    sd::Entity* ship_ = nullptr;
    sd::Entity* muzzle_ = nullptr;
    sd::Entity* bulletHolder_ = nullptr;
    float cooldown_ = 0;
    float cardWait_ = 0;
    PilotBot* bot_ = nullptr;
    bool jumping_ = false;
    RunEventChannel::Subscription delivered_;
};

}  // namespace sd::test
