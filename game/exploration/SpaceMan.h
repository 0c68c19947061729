#pragma once
// The astronaut of the space walk (the Entity `spaceMan` of EntityConstant). Stepping out, it
// appears at the parked ship and binds the signal point to fetch: the last one within 7 units,
// or else the one the sector placed (so a walk begun far from the signal still has it to
// fetch); with none at all the walk ends (WalkAborted). Touching the signal it pulls it in (0.3 s)
// and carries it; touching the ship while carrying delivers it: the warp opens (or, in the
// tutorial, the tutorial's warp), the run returns to the ship and earns a signal coin.
//
// Delivery by the ship's hatch (a trigger) and by bumping the hull (a collision) differ only
// in the second tip. The astronaut stays within kTetherLength of the ship.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"

namespace sd {
class AudioClip;
class Collider;
struct Collision;
}  // namespace sd

class SpaceMan : public sd::Behaviour {
public:
    static SpaceMan* instance;
    void awake() override { instance = this; }
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void onTriggerEnter(sd::Collider& other) override;
    void onCollisionEnter(const sd::Collision& collision) override;

    /// Back in the ship: the astronaut goes to the origin; it and its signal item are hidden
    /// (the signal goes home to its pooled point, ready for the next collection sector).
    void destroy();
    /// Ten seconds after the tutorial's signal is delivered: the tutorial is over for good and
    /// the home screen loads, unless the tutorial's warp is out or has jumped (that jump ends
    /// the tutorial through the game-over view).
    void endHelp();

    /// The signal point bound when the astronaut stepped out, for its flight: a signal put away
    /// (or handed out again by its pool) is no signal of this walk.
    sd::EntityRef signalItem;
    /// The astronaut carries the signal.
    bool getSignalItem = false;
    /// Shown while the astronaut carries the signal (scene).
    sd::Entity* indicator = nullptr;
    /// The walk area's anchor, which the HUD moves to the ship when the walk begins (scene).
    sd::Entity* walkArea = nullptr;
    /// Played when the signal reaches the astronaut (scene).
    std::shared_ptr<const sd::AudioClip> pickUpSound;

    /// How far the tether lets the astronaut go from the ship (world units).
    float kTetherLength = 6.0f;
    /// Radius searched for the signal point when stepping out (world units).
    static constexpr float kFindRadius = 7.0f;
    /// Name of the ship's hatch: the trigger the astronaut docks through.
    static constexpr const char* kHatch = "舱门";

private:
    /// The same binding whatever became of its flight: destroy() hides it and sends it home.
    sd::EntityRef boundSignal_;
    void bindSignal();
    void pickUp(sd::Entity& signal);
    void deliver(bool byTrigger);
    void setHatch(bool open);
};
