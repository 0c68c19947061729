#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/FrameProfiler.h"
#include "engine/nav/NavDestinationSetter.h"
#include "engine/nav/NavFollower.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/detail/GridSearch.h"
#include "engine/scene/Scene.h"

namespace sd {
namespace {

template <class T>
void insertBySequence(std::vector<T*>& v, T* item) {
    auto it = std::lower_bound(v.begin(), v.end(), item, [](const T* a, const T* b) {
        return a->sequence() < b->sequence();
    });
    if (it == v.end() || *it != item) v.insert(it, item);
}

// Handlers may switch components off while we walk a list: walk a copy, skip what left.
template <class T, class F>
void forEachOn(const std::vector<T*>& list, F f) {
    auto copy = list;
    for (T* item : copy)
        if (std::binary_search(list.begin(), list.end(), item, [](const T* a, const T* b) {
                return a->sequence() < b->sequence();
            }))
            f(*item);
}

}  // namespace

NavSystem& NavSystem::of(Scene& scene) {
    return scene.system<NavSystem>();
}

NavGrid* NavSystem::firstGrid() const {
    return grids_.empty() ? nullptr : grids_.front();
}

void NavSystem::postUpdate(float dt) {
    searchesThisFrame_ = 0;
    forEachOn(grids_, [](NavGrid& g) {
        if (!g.bakePending_) return;
        FrameProfiler::Detail detail("nav", "bake");
        g.rebuild();
    });
    forEachOn(setters_, [](NavDestinationSetter& s) { s.apply(); });
    // Path searches share a budget of expanded cells per frame, so a crowd whose repaths fall
    // due together spreads them over a few frames instead of stalling one. The due searches
    // run first, those that waited longest first (then in creation order), until the budget
    // is spent; the first always runs, and the rest wait for the next frame. Counted in
    // cells, not time, so runs stay deterministic.
    std::vector<NavFollower*> due;
    for (NavFollower* f : followers_)
        if (f->searchDueIn(dt)) due.push_back(f);
    std::stable_sort(due.begin(), due.end(), [](const NavFollower* a, const NavFollower* b) {
        return a->waited_ > b->waited_;
    });
    const std::uint64_t before = detail::GridSearch::expandedTotal();
    for (NavFollower* f : due) {
        if (searchesThisFrame_ > 0 &&
            detail::GridSearch::expandedTotal() - before >= kSearchCellsPerFrame) {
            f->deferSearch();
            continue;
        }
        FrameProfiler::Detail detail("nav", "search");
        f->searchBeforeStep();
        ++searchesThisFrame_;
    }
    forEachOn(followers_, [dt](NavFollower& f) { f.frameStep(dt); });
}

void NavSystem::fixedStep(float dt) {
    forEachOn(followers_, [dt](NavFollower& f) { f.physicsStep(dt); });
}

void NavSystem::addGrid(NavGrid& g) {
    insertBySequence(grids_, &g);
}
void NavSystem::removeGrid(NavGrid& g) {
    std::erase(grids_, &g);
}
void NavSystem::registerGrid(NavGrid& g) {
    insertBySequence(allGrids_, &g);
}
void NavSystem::unregisterGrid(NavGrid& g) {
    std::erase(allGrids_, &g);
}
void NavSystem::addFollower(NavFollower& f) {
    insertBySequence(followers_, &f);
}
void NavSystem::removeFollower(NavFollower& f) {
    std::erase(followers_, &f);
}
void NavSystem::addSetter(NavDestinationSetter& s) {
    insertBySequence(setters_, &s);
}
void NavSystem::removeSetter(NavDestinationSetter& s) {
    std::erase(setters_, &s);
}

}  // namespace sd
