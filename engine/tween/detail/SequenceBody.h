#pragma once
// Engine-internal: the body of a Sequence. It keeps the timeline (children and callbacks with
// their start times) and moves its play head over it, driving each child through
// TweenPlayhead in timeline order (backwards in reverse order).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/detail/TweenRecord.h"

namespace sd::detail {

class SequenceBody final : public TweenBody {
public:
    struct Item {
        double at = 0.0;    // seconds from the sequence's start
        double span = 0.0;  // the child's delay plus loops
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        std::function<void()> call;  // set for callbacks (slot 0)
    };

    /// Adds a child or a callback; `front` puts it before the items of the same time.
    void add(Item item, bool front);
    /// Moves everything later by `seconds`.
    void shift(double seconds);

    double lastStart = 0.0;  // where join() puts the next item

    void capture(TweenRecord& r) override;
    void beginLoop(TweenRecord& r, int loop, bool backward) override;
    void render(TweenRecord& r, int loop, double local, bool silent) override;
    void killed(TweenRecord& r, bool notify) override;
    void forgetStarts(TweenRecord& r) override;

private:
    void moveTo(TweenRecord& r, double target, bool silent);
    TweenRecord* child(const Item& it) const;

    std::vector<Item> items_;
    double head_ = 0.0;
    bool fresh_ = true;  // the next move includes the head's own time (a loop's first moment)
};

}  // namespace sd::detail
