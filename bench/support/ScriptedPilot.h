#pragma once
// The benchmarks' pilot in the real game scene: flies the ship to the nearest enemy, keeps its
// distance and fires, takes the first level-up card, refreshes a stuck wave after 10 s and
// jumps on when the warp device opens, as the long-run scene test's pilot does. Hit points are
// kept full so that a run fights sectors for as long as it is asked to.
#include <cstdint>

namespace sd {
class Entity;
class Scene;
}  // namespace sd

namespace bench {

class ScriptedPilot {
public:
    explicit ScriptedPilot(sd::Scene& scene);
    /// One frame of flying and shooting (call before SceneManager::frame()).
    void step();

    int shots = 0;
    int jumps = 0;
    int cards = 0;

private:
    sd::Entity* nearestEnemy() const;
    void fire();
    void followCamera();

    sd::Scene& scene_;
    sd::Entity* ship_ = nullptr;
    sd::Entity* muzzle_ = nullptr;
    sd::Entity* bulletHolder_ = nullptr;
    float cooldown_ = 0;
    float jumpWait_ = 0;
    float warping_ = 0;
    float idle_ = 0;
    float cardWait_ = 0;
};

}  // namespace bench
