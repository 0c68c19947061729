/*
 * Steps a scene's tweens once per frame and manages their life from create to release. Records sit
 * in the shared TweenPool; this class keeps slot numbers, in a run list, a list of sequence
 * children and a linked list per target. kill() takes a tween off its target's list and marks it
 * dead, but the slot goes back to the pool only in sweep() after the pass, or in releaseAll().
 * That delay lets callbacks make and kill tweens while the pass is still running.
 */
#include "engine/tween/TweenSystem.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/tween/detail/TweenPlayhead.h"
#include "engine/tween/detail/TweenRecord.h"

namespace sd {

using detail::TweenPlayhead;
using detail::TweenPool;
using detail::TweenRecord;

TweenSystem::TweenSystem(Scene& scene) : SceneSystem(scene) {}

TweenSystem::~TweenSystem() {
    releaseAll();
}

TweenRecord& TweenSystem::create(Entity& target, std::unique_ptr<detail::TweenBody> body,
                                 float duration) {
    TweenRecord& r = TweenPool::instance().acquire();
    r.system = this;
    r.target = &target;
    r.body = std::move(body);
    // Negative and NaN durations both end up as 0, because the comparison is false for them.
    r.duration = duration > 0.0f ? duration : 0.0f;
    r.bornFrame = Time::frameCount();
    order_.push_back(r.slot);
    link(r);
    ++live_;
    return r;
}

// Slot 0 stands for no neighbour, so the lists rely on no tween having it. With slots 4 and 7
// already listed for a target, adding 9 walks to 7 and gives 4, 7, 9.
void TweenSystem::link(TweenRecord& r) {
    auto [it, inserted] = heads_.try_emplace(r.target, r.slot);
    if (!inserted) {
        // Append at the tail so that a target's tweens are listed in creation order.
        TweenPool& pool = TweenPool::instance();
        std::uint32_t s = it->second;
        while (pool.at(s).nextOfTarget) s = pool.at(s).nextOfTarget;
        pool.at(s).nextOfTarget = r.slot;
        r.prevOfTarget = s;
    }
}

void TweenSystem::unlink(TweenRecord& r) {
    TweenPool& pool = TweenPool::instance();
    if (r.prevOfTarget) {
        pool.at(r.prevOfTarget).nextOfTarget = r.nextOfTarget;
    } else if (auto it = heads_.find(r.target); it != heads_.end()) {
        if (r.nextOfTarget) {
            // Removing 4 from 4, 7, 9 makes 7 the head, and its prevOfTarget becomes 0 below.
            it->second = r.nextOfTarget;
        } else {
            heads_.erase(it);
        }
    }
    if (r.nextOfTarget) pool.at(r.nextOfTarget).prevOfTarget = r.prevOfTarget;
    r.prevOfTarget = r.nextOfTarget = 0;
}

void TweenSystem::kill(TweenRecord& r, bool notify) {
    // A second kill stops here, so the counters move once per tween, even when killed() or onKill
    // calls back in.
    if (!r.inUse || r.dead || r.system != this) return;
    r.dead = true;
    ++r.generation;  // every handle turns inactive now
    r.playing = false;
    unlink(r);
    --live_;
    ++dead_;
    // The closures stay alive until the sweep: this may run inside one of them.
    if (r.body) r.body->killed(r, notify);
    // Runs last, when the target's list and live_ no longer include this tween.
    if (notify) TweenPlayhead::call(r.onKill, "tween onKill");
}

void TweenSystem::collectFor(const Entity& target) {
    scratch_.clear();
    auto it = heads_.find(&target);
    if (it == heads_.end()) return;
    TweenPool& pool = TweenPool::instance();
    for (std::uint32_t s = it->second; s; s = pool.at(s).nextOfTarget) scratch_.push_back(s);
}

int TweenSystem::countFor(const Entity& target) const {
    auto it = heads_.find(&target);
    if (it == heads_.end()) return 0;
    TweenPool& pool = TweenPool::instance();
    int n = 0;
    for (std::uint32_t s = it->second; s; s = pool.at(s).nextOfTarget) ++n;
    return n;
}

int TweenSystem::killAll(const Entity& target, bool complete) {
    collectFor(target);
    // Callbacks below may make or kill tweens: work on a copy of the list.
    const std::vector<std::uint32_t> slots = scratch_;
    TweenPool& pool = TweenPool::instance();
    int killed = 0;
    for (std::uint32_t s : slots) {
        TweenRecord& r = pool.at(s);
        // An earlier callback may have ended this one; it is then not counted.
        if (!r.inUse || r.dead) continue;
        if (complete && !r.parent) TweenPlayhead::finish(r);
        if (r.dead) continue;
        kill(r, true);
        ++killed;
    }
    return killed;
}

void TweenSystem::postUpdate(float dt) {
    const long frame = Time::frameCount();
    const float unscaledDt = Time::unscaledDeltaTime();
    TweenPool& pool = TweenPool::instance();
    // By index: tweens made by callbacks are appended and start in this same pass.
    for (size_t i = 0; i < order_.size(); ++i) {
        // The reference is held across advance, so the loop relies on records not moving in memory
        // when a callback acquires new ones.
        TweenRecord& r = pool.at(order_[i]);
        if (r.parent) adoptedInOrder_ = true;
        if (r.dead || r.parent || !r.playing || r.completed) continue;
        if (r.target->isDestroyed()) continue;  // goes with its target at the end of the frame
        // In its birth frame a tween advances by 0, which starts it at time 0. Later, a dt of 0.02
        // at speed 2 moves it by 0.04.
        const double step = r.bornFrame == frame
                                ? 0.0
                                : static_cast<double>(r.unscaled ? unscaledDt : dt) * r.speed;
        try {
            TweenPlayhead::advance(r, r.position + step, false);
        } catch (const std::exception& e) {
            Log::write("异常：", e.what(), " (tween)");
            // Only the tween that threw is dropped, without its onKill; the pass goes on with the
            // next.
            kill(r, false);
            continue;
        } catch (...) {
            Log::write("异常：未知错误 (tween)");
            kill(r, false);
            continue;
        }
        if (!r.dead && r.completed && r.autoKill) kill(r, true);
    }
    sweep();
}

void TweenSystem::sweep() {
    if (dead_ == 0 && !adoptedInOrder_) return;
    TweenPool& pool = TweenPool::instance();
    // Sequences' children leave the run list (the sequence drives them) for adopted_.
    size_t w = 0;
    // Compacts in place and keeps the order: from 4, 7, 9, 12 with 7 dead and 9 adopted, 4 and 12
    // remain and 9 moves to adopted_. dead is tested first, so a dead child is released here
    // rather than adopted.
    for (size_t i = 0; i < order_.size(); ++i) {
        TweenRecord& r = pool.at(order_[i]);
        if (r.dead) {
            pool.release(r);
        } else if (r.parent) {
            adopted_.push_back(order_[i]);
        } else {
            order_[w++] = order_[i];
        }
    }
    order_.resize(w);
    if (dead_ > 0) {
        w = 0;
        for (size_t i = 0; i < adopted_.size(); ++i) {
            TweenRecord& r = pool.at(adopted_[i]);
            if (r.dead) {
                pool.release(r);
            } else {
                adopted_[w++] = adopted_[i];
            }
        }
        adopted_.resize(w);
    }
    dead_ = 0;
    adoptedInOrder_ = false;
}

void TweenSystem::onEntityDestroyed(Entity& e) {
    collectFor(e);
    TweenPool& pool = TweenPool::instance();
    // Walks the copied slots rather than the linked list, because kill unlinks each tween as it
    // goes.
    for (std::uint32_t s : scratch_) kill(pool.at(s), false);
}

void TweenSystem::onSceneUnload() {
    releaseAll();
}

void TweenSystem::releaseAll() {
    TweenPool& pool = TweenPool::instance();
    // Turn every handle off before any closure is destroyed.
    std::vector<std::uint32_t> slots = std::move(order_);
    slots.insert(slots.end(), adopted_.begin(), adopted_.end());
    order_.clear();
    adopted_.clear();
    for (std::uint32_t s : slots) {
        TweenRecord& r = pool.at(s);
        if (!r.dead) {
            r.dead = true;
            ++r.generation;
        }
    }
    // Neither onKill nor the body's killed() is called on this path.
    for (std::uint32_t s : slots) pool.release(pool.at(s));
    heads_.clear();
    live_ = 0;
    dead_ = 0;
    adoptedInOrder_ = false;
}

}  // namespace sd
