#include "engine/tween/detail/SequenceBody.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/detail/TweenPlayhead.h"

namespace sd::detail {

void SequenceBody::add(Item item, bool front) {
    if (front) {
        items_.insert(items_.begin(), std::move(item));
    } else {
        items_.push_back(std::move(item));
    }
}

void SequenceBody::shift(double seconds) {
    for (Item& it : items_) it.at += seconds;
    lastStart += seconds;
}

TweenRecord* SequenceBody::child(const Item& it) const {
    return it.slot ? TweenPool::instance().find(it.slot, it.generation) : nullptr;
}

void SequenceBody::capture(TweenRecord& /*r*/) {
    // Timeline order; items of the same time keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.at < b.at; });
    head_ = 0.0;
    fresh_ = true;
}

void SequenceBody::forgetStarts(TweenRecord& /*r*/) {
    for (const Item& it : items_) {
        if (TweenRecord* c = child(it)) {
            c->started = false;
            c->completed = false;
            c->position = 0.0;
            c->loop = 0;
            c->body->forgetStarts(*c);
        }
    }
    head_ = 0.0;
    fresh_ = true;
}

void SequenceBody::beginLoop(TweenRecord& r, int /*loop*/, bool backward) {
    if (r.loopType == LoopType::Yoyo) return;  // the play head just turns round
    if (!backward) {
        if (r.loopType == LoopType::Incremental) {
            // Go on from where the last loop ended: every child reads its start values again.
            forgetStarts(r);
            return;
        }
        // Restart: put every child back to its start, latest first, so that the earliest
        // start value of a shared property is the one left.
        for (size_t k = items_.size(); k-- > 0;)
            if (items_[k].at <= head_)
                if (TweenRecord* c = child(items_[k])) TweenPlayhead::advance(*c, 0.0, true);
        head_ = 0.0;
    } else {
        // Played backwards into the previous loop: that loop stands at its end.
        for (const Item& it : items_)
            if (TweenRecord* c = child(it)) TweenPlayhead::advance(*c, it.span, true);
        head_ = r.duration;
    }
    fresh_ = true;
}

void SequenceBody::render(TweenRecord& r, int loop, double local, bool silent) {
    const double length = r.duration;
    double t = length > 0.0 ? local / length : 1.0;
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0 - t;
    const double warped = r.ease.kind == Ease::Linear ? t : r.ease.evaluate(static_cast<float>(t));
    moveTo(r, length * warped, silent);
}

void SequenceBody::moveTo(TweenRecord& r, double target, bool silent) {
    if (target >= head_) {
        for (const Item& it : items_) {
            if (it.at > target) break;
            if (!it.slot) {
                const bool passed = (fresh_ ? it.at >= head_ : it.at > head_);
                if (passed && !silent) {
                    TweenPlayhead::call(it.call, "sequence callback");
                    if (r.dead) return;
                }
            } else if (TweenRecord* c = child(it)) {
                TweenPlayhead::advance(*c, std::min(target - it.at, it.span), silent);
                if (r.dead) return;
            }
        }
    } else {
        for (size_t k = items_.size(); k-- > 0;) {
            const Item& it = items_[k];
            if (it.at > head_) continue;  // not reached on this pass
            if (!it.slot) {
                const bool passed = it.at >= target && (fresh_ ? it.at <= head_ : it.at < head_);
                if (passed && !silent) {
                    TweenPlayhead::call(it.call, "sequence callback");
                    if (r.dead) return;
                }
            } else if (TweenRecord* c = child(it)) {
                TweenPlayhead::advance(*c, std::clamp(target - it.at, 0.0, it.span), silent);
                if (r.dead) return;
            }
        }
    }
    // A silent way back to the very start is a rewind: the next pass fires the callbacks at
    // time 0 again. A played backward pass (yoyo) has fired them on arrival already.
    fresh_ = target < head_ && silent && target <= 0.0;
    head_ = target;
}

void SequenceBody::killed(TweenRecord& r, bool notify) {
    for (const Item& it : items_)
        if (TweenRecord* c = child(it)) r.system->kill(*c, notify);
}

}  // namespace sd::detail
