#pragma once
// The signal point of a collection sector: the Entity tagged "signalPoint" under the pooled
// signal point (whose parent also holds the guards' points). It spins and drifts to the right
// until a scan starts. The ship touching it asks for a scan: refused while guards remain,
// otherwise the robot locks on it and the HUD sweeps its scan line; once scanned, touching it
// again only restarts the collecting. On the space walk it is sent into the walk area, small,
// for the astronaut to fetch.
//
// Units: degrees per second (spin), world units per second (drift).
#include <memory>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
class Collider;
}  // namespace sd

class SigalPoint : public sd::Behaviour {
public:
    static SigalPoint* instance;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
        std::erase(out_, this);
    }
    void onTriggerEnter(sd::Collider& other) override;

    /// The signal point out in the field now (the last one handed out that is still out), or
    /// nullptr.
    static SigalPoint* current();

    /// A scan has started: the point stays where it is from now on.
    void stopMove() { isMove = false; }
    /// Sent to the space walk: its parent goes next to the walk area (the astronaut hands
    /// over its walkArea; none leaves the place as it is), it shrinks to the astronaut's scale
    /// and its collider to the walk's size.
    void ChangeSpaceMan(const sd::Entity* walkArea);
    /// Back under the pooled point it came from (after a walk carried it off), switched on so
    /// that the pool's next hand-out shows it whole.
    void returnHome();

    float speed = 30.0f;     // (scene) spin, degrees per second
    float runSpeed = 0.25f;  // (scene) drift, world units per second
    bool isMove = true;
    std::vector<sd::Entity*> createPoints;
    bool isZhuaqu = false;
    bool isSaoMiaoFinish = false;
    /// Its glowing sprite, whitened at each flight's start (template).
    sd::Entity* glow = nullptr;
    /// Played when a scan starts (scene).
    std::shared_ptr<const sd::AudioClip> scanSound;

    /// Where the parent goes relative to the walk area's anchor.
    static constexpr sd::Vec3 kWalkOffset{-1.48f, 4.14f, 1.0f};
    /// The collider on the walk.
    static constexpr float kWalkRadius = 0.2838255f;
    /// How long the robot's collecting runs (4 s) and a little more (seconds).
    static constexpr double kCollectSeconds = 4.5;

private:
    // The point whose scan has begun: while it is out and unscanned, touches of any point wait.
    static inline sd::EntityRef scanned_;
    static bool scanRunning();
    void noteScanEnded();
    static inline std::vector<SigalPoint*> out_;  // the points out in the field, oldest first
    bool scanEnded_ = false;
    double collectingUntil_ = 0;  // seconds of game time: a collecting runs until then
    // What the template gave, put back each time the pool hands the point out again.
    sd::Vec3 homeScale_{1, 1, 1};
    sd::Vec3 homeLocal_{};
    float homeRadius_ = 0.5f;
    sd::Entity* homeParent_ = nullptr;
};
