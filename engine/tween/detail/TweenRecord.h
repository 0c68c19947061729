#pragma once
// Engine-internal: the record behind a Tween handle, the body that writes its values, and the
// process-wide pool of records. Game code uses Tween, Sequence and Tweens instead.
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace sd {
class Entity;
class TweenSystem;
}  // namespace sd

namespace sd::detail {

struct TweenRecord;

/// What a tween does with its time: writes values (tweeners) or drives children (sequences).
class TweenBody {
public:
    virtual ~TweenBody() = default;
    /// Once, when the tween starts (its delay is over): read the start values.
    virtual void capture(TweenRecord& /*r*/) {}
    /// Loop `loop` begins; backward when a parent sequence plays this tween backwards.
    virtual void beginLoop(TweenRecord& /*r*/, int /*loop*/, bool /*backward*/) {}
    /// Shows the tween at `local` seconds (0..duration) of loop `loop`.
    virtual void render(TweenRecord& r, int loop, double local, bool silent) = 0;
    /// The tween was killed (sequences kill their children).
    virtual void killed(TweenRecord& /*r*/, bool /*notify*/) {}
    /// Sequences only: forgets the start values of every child (incremental loops).
    virtual void forgetStarts(TweenRecord& /*r*/) {}
};

/// A body that maps its local time to an eased fraction 0..1 (yoyo loops run it backwards).
class Tweener : public TweenBody {
public:
    void render(TweenRecord& r, int loop, double local, bool silent) override;
    /// Writes the value at eased fraction e of loop `loop`; e is exactly 0 or 1 at the ends.
    virtual void apply(TweenRecord& r, float e, int loop) = 0;
};

struct TweenRecord {
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool inUse = false;
    bool dead = false;  // killed; the slot is given back at the next sweep
    bool isSequence = false;
    TweenSystem* system = nullptr;
    Entity* target = nullptr;
    std::uint32_t prevOfTarget = 0;  // the target's tweens, a list through slots (0 = none)
    std::uint32_t nextOfTarget = 0;
    std::uint32_t parent = 0;  // slot of the sequence driving it (0: runs by itself)

    // Settings.
    float delay = 0.0f;
    float duration = 0.0f;  // seconds of one loop
    float speed = 1.0f;
    int loops = 1;  // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease{Ease::OutQuad};
    bool relative = false;
    bool from = false;
    bool unscaled = false;
    bool autoKill = true;

    // Play state.
    bool playing = true;
    bool started = false;
    bool completed = false;
    long bornFrame = 0;
    double position = 0.0;  // seconds from the very start, delay included
    int loop = 0;           // current loop index

    std::unique_ptr<TweenBody> body;
    std::function<void()> onStart, onUpdate, onStep, onComplete, onKill;

    bool endless() const { return loops < 0 && duration > 0.0f; }
    int loopCount() const { return duration > 0.0f && loops != 0 ? loops : 1; }
    double totalDuration() const {
        if (endless()) return std::numeric_limits<double>::infinity();
        return static_cast<double>(delay) + static_cast<double>(duration) * loopCount();
    }
};

/// Every tween record of the process. Slots are reused; a generation tells old handles apart.
class TweenPool {
public:
    static TweenPool& instance();
    /// A fresh record in use.
    TweenRecord& acquire();
    /// The live record of a handle, or nullptr.
    TweenRecord* find(std::uint32_t slot, std::uint32_t generation);
    TweenRecord& at(std::uint32_t slot) { return records_[slot]; }
    /// Gives the slot back (its closures are destroyed now).
    void release(TweenRecord& r);
    int liveCount() const { return live_; }

private:
    TweenPool();
    std::deque<TweenRecord> records_;  // a deque keeps records in place as it grows
    std::vector<std::uint32_t> free_;
    int live_ = 0;
};

}  // namespace sd::detail
