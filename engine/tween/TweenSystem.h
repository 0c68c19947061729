#pragma once
// The tween engine of one scene. It runs every tween of the scene once per frame in the
// systems' postUpdate (after Behaviours' update, delayed calls and routines, before
// lateUpdate), in creation order, and removes a tween when it completes, when it is killed,
// or when its target Entity is destroyed.
//
// Timing: a tween made during a frame starts in that frame's postUpdate at time 0 (its start
// values are read and, for "from" tweens, the from value is written), and from the next frame
// on advances by the frame's time. So a 1 s tween made at Time::time() == T writes its end
// value in the frame whose Time::time() is T + 1, like `co_await seconds(1)` resumes then.
// Arrival within 10 microseconds of an end counts as arrival (no frame is lost to rounding).
//
// Tweens keep running while their target is inactive (a pooled object being put away is
// still faded out); kill them with Tweens::killAll(entity) when the object is recycled if
// that is not wanted. They die with the target's destruction and with the scene.
//
// Game code makes tweens through Tweens (engine/tween/Tweens.h); this class is what modules
// that add their own tween shortcuts build on.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace sd {

namespace detail {
struct TweenRecord;
class TweenBody;
}  // namespace detail

class TweenSystem final : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;

    /// Live tweens of this scene (sequence children included).
    int activeCount() const { return live_; }
    /// Live tweens bound to the Entity.
    int countFor(const Entity& target) const;
    /// Kills the Entity's tweens (completing them first when asked); returns how many.
    int killAll(const Entity& target, bool complete);

    void postUpdate(float dt) override;
    void onEntityDestroyed(Entity& e) override;
    void onSceneUnload() override;

    // --- engine-internal (Tweens and tween handles)
    /// A new tween bound to `target`, starting this frame.
    detail::TweenRecord& create(Entity& target, std::unique_ptr<detail::TweenBody> body,
                                float duration);
    /// Removes a tween now (its handles turn inactive at once; its slot is reused after the
    /// frame's update). notify = call its onKill.
    void kill(detail::TweenRecord& r, bool notify);

private:
    void link(detail::TweenRecord& r);
    void unlink(detail::TweenRecord& r);
    void collectFor(const Entity& target);
    void sweep();
    void releaseAll();

    std::vector<std::uint32_t>
        order_;  // slots of the tweens that run by themselves, in creation order
    std::vector<std::uint32_t> adopted_;  // slots of the tweens driven by sequences
    std::unordered_map<const Entity*, std::uint32_t> heads_;  // first tween of each target
    std::vector<std::uint32_t> scratch_;
    int live_ = 0;
    int dead_ = 0;
    bool adoptedInOrder_ = false;  // order_ holds tweens a sequence took since the last sweep
};

}  // namespace sd
