#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/nav/NavDestinationSetter.h"
#include "engine/nav/NavFollower.h"
#include "engine/nav/NavGrid.h"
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
    forEachOn(grids_, [](NavGrid& g) {
        if (g.bakePending_) g.rebuild();
    });
    forEachOn(setters_, [](NavDestinationSetter& s) { s.apply(); });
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
