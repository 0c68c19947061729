/*
 * Creates, wakes, drives and destroys the Entities of a scene. A new Entity is born at once or
 * waits in dormant_ until the scene is live and no build scope is open, when bearDormant()
 * refreshes its components. runFrame() drives Behaviours from sorted snapshots and systems in
 * their own order. Destruction is deferred: markDestroyed() and sweepComponentsLater() fill queues
 * that destroyMarked() empties at the end of the frame. owned_ holds the Entities while the other
 * lists hold raw pointers, so those must be purged before an Entity is deleted.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/FrameProfiler.h"
#include "engine/routine/detail/Invoker.h"
#include "engine/core/Guard.h"
#include "engine/routine/detail/RoutineRunner.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"

namespace sd {
namespace {
// Shared by all scenes, so ids do not restart when another scene is made.
std::uint64_t nextEntityId = 1;
}

Scene::Scene(std::string name) : name_(std::move(name)), invoker_(std::make_unique<Invoker>()) {}

Scene::~Scene() { unload(); }

Entity& Scene::createEntity(std::string name, Entity* parent) {
    auto owned = std::unique_ptr<Entity>(new Entity(*this, std::move(name), nextEntityId++));
    Entity& e = *owned;
    owned_.push_back(std::move(owned));
    // A parent from another scene is ignored and the Entity becomes a root here, which keeps each
    // tree inside the scene that owns it.
    if (parent && &parent->scene() == this) {
        e.parent_ = parent;
        parent->children_.push_back(&e);
    } else {
        roots_.push_back(&e);
    }
    // Worked out after linking, because an Entity under an inactive parent starts inactive too.
    e.activeInHierarchy_ = !e.parent_ || e.parent_->activeInHierarchy_;
    if (e.activeInHierarchy_) e.activationCount_ = 1;
    if (live_ && buildDepth_ == 0) {
        e.born_ = true;
    } else {
        dormant_.push_back(&e);
    }
    return e;
}

std::vector<Entity*> Scene::allEntities() const {
    std::vector<Entity*> out;
    out.reserve(owned_.size());
    forEachEntity([&out](Entity& e) { out.push_back(&e); });
    return out;
}

Entity* Scene::find(std::string_view name) const {
    return firstEntity([name](Entity& e) {
        return e.activeInHierarchy() && e.name() == name && !e.isDestroyed();
    });
}

Entity* Scene::findIncludingInactive(std::string_view name) const {
    return firstEntity([name](Entity& e) { return e.name() == name && !e.isDestroyed(); });
}

std::vector<Entity*> Scene::findWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    forEachEntity([&](Entity& e) {
        if (e.activeInHierarchy() && e.tag() == tag && !e.isDestroyed()) out.push_back(&e);
    });
    return out;
}

void Scene::addSystem(std::type_index key, std::unique_ptr<SceneSystem> sys) {
    // The index keeps a raw pointer. Sorting moves the unique_ptrs and not the systems, so the
    // pointer stays good. Systems of equal order keep the order in which they were added.
    systemIndex_[key] = sys.get();
    systems_.push_back(std::move(sys));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------- building and waking

Scene::BuildScope::BuildScope(Scene& s) : scene_(s) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
    // Scopes nest: with two open, closing the inner one takes the depth from 2 to 1 and wakes
    // nothing; closing the outer one reaches 0 and wakes both builds together. If the scene is not
    // live yet, the Entities stay dormant until goLive().
    if (--scene_.buildDepth_ == 0 && scene_.live_) scene_.bearDormant();
}

void Scene::goLive() {
    if (live_) return;
    live_ = true;
    // Inside an open build scope the waking is left to that scope's end.
    if (buildDepth_ == 0) bearDormant();
}

void Scene::bearDormant() {
    // Entities created during a callback below are born directly (buildDepth_ is 0).
    auto list = std::move(dormant_);
    dormant_.clear();
    // All are marked born before the first refresh, so a callback on one Entity does not meet
    // another from the same build that is still unborn.
    for (Entity* e : list) e->born_ = true;
    for (Entity* e : list)
        if (!e->destroyPending_) e->refreshComponents();
}

// ---------------------------------------------------------------- behaviours

void Scene::registerBehaviour(Behaviour& b) {
    behaviours_.push_back(&b);
    behavioursDirty_ = true;
}

void Scene::unregisterBehaviour(Behaviour& b) {
    b.routineOwner_ = false;
    if (unloading_) return;  // unload() drops the lists whole (one by one would be quadratic)
    std::erase(behaviours_, &b);
    std::erase(pendingStarts_, &b);
    std::erase(routineOwners_, &b);
}

void Scene::sortBehavioursIfNeeded() {
    if (!behavioursDirty_) return;
    // Lower execution order runs first and the sequence breaks ties: (order 0, sequence 5), (0,
    // 3), (-1, 9) becomes (-1, 9), (0, 3), (0, 5). runPendingStarts() uses the same rule.
    std::stable_sort(behaviours_.begin(), behaviours_.end(), [](Behaviour* a, Behaviour* b) {
        const int oa = a->executionOrder(), ob = b->executionOrder();
        return oa != ob ? oa < ob : a->sequence() < b->sequence();
    });
    behavioursDirty_ = false;
}

// Returns a copy, so callbacks may register or unregister Behaviours without upsetting the loop
// that calls them. One registered during a pass is first seen by the next snapshot.
std::vector<Behaviour*> Scene::behaviourSnapshot() {
    sortBehavioursIfNeeded();
    return behaviours_;
}

void Scene::queueStart(Behaviour& b) {
    b.startQueued_ = true;
    pendingStarts_.push_back(&b);
}

void Scene::runPendingStarts() {
    // A start() may queue further starts, so batches are taken until none is left. Each batch is
    // sorted on its own: a Behaviour queued by a start() runs after the current batch, whatever
    // its execution order.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        std::stable_sort(batch.begin(), batch.end(), [](Behaviour* a, Behaviour* b) {
            const int oa = a->executionOrder(), ob = b->executionOrder();
            return oa != ob ? oa < ob : a->sequence() < b->sequence();
        });
        for (Behaviour* b : batch) {
            // Cleared before the check below, so a Behaviour skipped for being inactive is not
            // left marked as queued.
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            FrameProfiler::Detail detail("start", typeid(*b));
            guardedCall("start", [b] { b->start(); });
        }
    }
}

void Scene::tickRoutines() {
    // Iterates over a copy because a routine can add or remove owners. The lookup compares
    // pointers without following them, so an owner that has been unregistered is not touched.
    auto owners = routineOwners_;
    for (Behaviour* b : owners) {
        if (std::find(routineOwners_.begin(), routineOwners_.end(), b) == routineOwners_.end())
            continue;  // destroyed meanwhile
        if (!b->routines_) continue;
        FrameProfiler::Detail detail("routines", typeid(*b));
        b->routines_->tick();
    }
    // Owners without running routines leave the list. Their flag is cleared with them, so flag and
    // list stay in step.
    std::erase_if(routineOwners_, [](Behaviour* b) {
        const bool idle = !b->routines_ || b->routines_->empty();
        if (idle) b->routineOwner_ = false;
        return idle;
    });
}

// ---------------------------------------------------------------- the frame

void Scene::fixedStep(float dt) {
    Time::beginFixedStep();
    for (Behaviour* b : behaviourSnapshot())
        if (b->isActiveAndEnabled() && b->started_) {
            FrameProfiler::Detail detail("fixedUpdate", typeid(*b));
            guardedCall("fixedUpdate", [b] { b->fixedUpdate(); });
        }
    {
        FrameProfiler::Scope physics(FrameProfiler::Phase::Physics);
        for (auto& s : systems_) {
            FrameProfiler::Detail detail("fixedStep", typeid(*s));
            s->fixedStep(dt);
        }
    }
    Time::endFixedStep();
    // Behaviours queued during this step start before the next step or the update pass.
    runPendingStarts();
}

void Scene::runFrame() {
    if (!live_) return;
    FrameProfiler::Scope behaviours(FrameProfiler::Phase::Behaviours);
    const float dt = Time::deltaTime();
    runPendingStarts();

    physicsAccumulator_ += dt;
    const double step = Time::fixedDeltaTime();
    // Runs as many whole steps as the saved time covers and carries the rest over. With a step of
    // 0.02 and 0.05 saved, two steps run and 0.01 remains. The small tolerance keeps rounding from
    // delaying a step that is due.
    while (physicsAccumulator_ + 1e-9 >= step) {
        physicsAccumulator_ -= step;
        fixedStep(static_cast<float>(step));
    }

    // By index, over the systems there when the pass began: a system's step may make the
    // scene's first component of another kind (a panel shown by a click enables the first
    // animator), which adds its system to the list; it joins from the next pass on.
    auto eachSystem = [this](auto&& step) {
        const std::size_t n = systems_.size();
        for (std::size_t i = 0; i < n; ++i) step(*systems_[i]);
    };
    eachSystem([dt](SceneSystem& s) {
        FrameProfiler::Detail detail("preUpdate", typeid(s));
        s.preUpdate(dt);
    });
    for (Behaviour* b : behaviourSnapshot())
        if (b->isActiveAndEnabled() && b->started_) {
            FrameProfiler::Detail detail("update", typeid(*b));
            guardedCall("update", [b] { b->update(); });
        }
    invoker_->tick();
    tickRoutines();
    eachSystem([dt](SceneSystem& s) {
        FrameProfiler::Detail detail("postUpdate", typeid(s));
        s.postUpdate(dt);
    });
    for (Behaviour* b : behaviourSnapshot())
        if (b->isActiveAndEnabled() && b->started_) {
            FrameProfiler::Detail detail("lateUpdate", typeid(*b));
            guardedCall("lateUpdate", [b] { b->lateUpdate(); });
        }
    eachSystem([dt](SceneSystem& s) {
        FrameProfiler::Detail detail("lateUpdate", typeid(s));
        s.lateUpdate(dt);
    });
    {
        FrameProfiler::Detail detail("scene", "destroy marked");
        // Comes last so that marked Entities stay allocated through the passes above.
        destroyMarked();
    }
}

// ---------------------------------------------------------------- destruction

void Scene::markDestroyed(Entity& e) {
    if (e.destroyPending_) return;
    // The whole subtree is marked, but a single queue entry stands for it, since freeEntity()
    // gathers the descendants again.
    for (Entity* d : e.descendants(true)) d->destroyPending_ = true;
    destroyQueue_.push_back(&e);
}

void Scene::sweepComponentsLater(Entity& e) { componentSweep_.push_back(&e); }

void Scene::removeRoot(Entity& e) { std::erase(roots_, &e); }
void Scene::addRoot(Entity& e) { roots_.push_back(&e); }

// Unlinks a marked subtree and ends its components. The Entities themselves are deleted at the
// end of destroyMarked, once (not once per subtree, which made a frame with many destructions
// quadratic); until then `freed` tells that they are gone.
void Scene::freeEntity(Entity& root, std::unordered_set<const Entity*>& freed) {
    // The list is taken before anything is unlinked, and components end while the subtree still
    // hangs in its place.
    auto subtree = root.descendants(true);
    for (Entity* e : subtree)
        for (auto& c : e->components_) c->destroyNow();
    if (root.parent_) {
        if (root.parent_->isLayoutNode()) root.parent_->markLayoutDirty();
        std::erase(root.parent_->children_, &root);
        root.parent_ = nullptr;
        ++Entity::hierarchyEpoch_;
        root.forgetWorldMatrix();
    } else {
        removeRoot(root);
    }
    for (Entity* e : subtree) {
        // Systems hear of the Entity while it still exists. The purges below remove raw pointers
        // that would otherwise outlive it.
        for (auto& s : systems_) s->onEntityDestroyed(*e);
        if (!dormant_.empty()) std::erase(dormant_, e);
        if (!componentSweep_.empty()) std::erase(componentSweep_, e);
        freed.insert(e);
    }
}

void Scene::destroyMarked() {
    if (destroyQueue_.empty() && componentSweep_.empty()) return;
    std::unordered_set<const Entity*> freed;
    // Ending components can mark more Entities, so the queue is drained repeatedly until it stays
    // empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // One freed with a marked ancestor is skipped.
        for (Entity* e : queue)
            if (!freed.contains(e)) freeEntity(*e, freed);
    }
    // Runs after the queue is drained, when freed Entities have already been taken off this list.
    for (Entity* e : componentSweep_)
        std::erase_if(e->components_, [](const auto& c) { return c->destroyed_; });
    componentSweep_.clear();
    if (freed.empty()) return;
    // One pass over the scene's Entities; the freed ones go when `gone` does, after the list is
    // whole again (an Entity's destructor may look at the scene).
    std::vector<std::unique_ptr<Entity>> gone;
    gone.reserve(freed.size());
    // Closes the gaps in place and keeps the order. For A, B, C with B freed: A stays, B moves to
    // gone, C moves from index 2 to 1, and kept ends at 2. The index test avoids moving an element
    // onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < owned_.size(); ++i) {
        if (freed.contains(owned_[i].get()))
            gone.push_back(std::move(owned_[i]));
        else if (kept++ != i)
            owned_[kept - 1] = std::move(owned_[i]);
    }
    owned_.resize(kept);
}

void Scene::unload() {
    if (unloading_) return;
    // Set before any component ends: unregisterBehaviour() then leaves the lists alone while they
    // are dropped whole, and a second call, such as the destructor's, returns at once. The flag is
    // not reset, so an unloaded scene stays that way.
    unloading_ = true;
    // Components end first, while Entities and systems all still exist. Systems are then notified,
    // the raw pointer lists are emptied, and the Entities are deleted before the systems.
    for (Entity* e : allEntities())
        for (auto& c : e->components_) c->destroyNow();
    for (auto& s : systems_) s->onSceneUnload();
    behaviours_.clear();
    pendingStarts_.clear();
    routineOwners_.clear();
    destroyQueue_.clear();
    componentSweep_.clear();
    dormant_.clear();
    roots_.clear();
    owned_.clear();
    systemIndex_.clear();
    systems_.clear();
    live_ = false;
}

}  // namespace sd
