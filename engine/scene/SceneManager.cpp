/*
 * Holds the registered scene builders, the active scene and the waiting load requests in one
 * shared state, and swaps scenes at the end of a frame. load() and loadAsync() merely record a
 * request; frame() runs the active scene first and then has applyPending() build and activate, so
 * a scene is not replaced in the middle of its own runFrame() by these requests. loadNow() skips
 * the waiting and swaps at once. A plain load is served before a background one.
 */
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace sd {
namespace {

struct State {
    // The transparent std::less<> lets hasScene() search with a string_view without making a
    // std::string.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<Scene> active;
    std::string pendingLoad;
    bool hasPendingLoad = false;
    std::shared_ptr<SceneLoad> async;
    std::unique_ptr<Scene> asyncScene;
};

State& st() {
    static State s;
    return s;
}

// Throws for an unknown name. Callers activate only after this returns, so a throwing builder
// leaves the active scene in place.
std::unique_ptr<Scene> build(const std::string& name) {
    auto it = st().builders.find(name);
    if (it == st().builders.end()) throw std::runtime_error("no scene named " + name);
    auto scene = std::make_unique<Scene>(name);
    Scene::BuildScope scope(*scene);
    it->second(*scene);
    return scene;
}

// The old scene stays reachable through active() while it unloads; the new one is stored before
// goLive(), so code run from there already sees it as active.
void activate(std::unique_ptr<Scene> scene) {
    auto& s = st();
    if (s.active) s.active->unload();
    s.active = std::move(scene);
    s.active->goLive();
}

}  // namespace

void SceneManager::applyPending() {
    auto& s = st();
    if (s.hasPendingLoad) {
        // Flag and name are taken before building, so a load() made by the builder or by goLive()
        // is kept for the next frame.
        s.hasPendingLoad = false;
        std::string name = std::move(s.pendingLoad);
        auto scene = build(name);
        activate(std::move(scene));
        return;
    }
    // The whole build runs inside this call. If activation is already allowed, the block below
    // activates the scene in the same frame.
    if (s.async && !s.asyncScene && !s.async->cancelled_) {
        s.asyncScene = build(s.async->name_);
        s.async->progress_ = 0.9f;
    }
    if (s.async && s.asyncScene && s.async->allowed_) {
        // Emptying both slots first lets goLive() start another loadAsync(); the local handle
        // still receives the final progress.
        auto op = std::move(s.async);
        auto scene = std::move(s.asyncScene);
        activate(std::move(scene));
        op->progress_ = 1.0f;
    }
}

void SceneManager::registerScene(std::string name, Builder builder) {
    // Registering a name again replaces its builder.
    st().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) { return st().builders.count(name) > 0; }

std::vector<std::string> SceneManager::sceneNames() {
    std::vector<std::string> out;
    for (auto& [n, b] : st().builders) out.push_back(n);
    return out;
}

void SceneManager::load(std::string name) {
    if (!hasScene(name)) {
        Log::write("场景不存在: ", name);
        return;
    }
    auto& s = st();
    s.pendingLoad = std::move(name);
    s.hasPendingLoad = true;
    // A plain load supersedes a background load that was not activated yet.
    if (s.async) s.async->cancelled_ = true;
    s.async.reset();
    s.asyncScene.reset();
}

Scene& SceneManager::loadNow(std::string name) {
    auto& s = st();
    s.hasPendingLoad = false;
    if (s.async) s.async->cancelled_ = true;
    s.async.reset();
    s.asyncScene.reset();
    activate(build(name));
    return *s.active;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string name) {
    auto& s = st();
    if (!hasScene(name)) {
        Log::write("场景不存在: ", name);
        return nullptr;
    }
    // Asking again for the same name returns the same handle, with its progress and permission
    // kept. Another name cancels the old load and drops its built scene.
    if (s.async && s.async->name_ == name) return s.async;
    if (s.async) s.async->cancelled_ = true;
    s.asyncScene.reset();
    s.async = std::shared_ptr<SceneLoad>(new SceneLoad(std::move(name)));
    return s.async;
}

Scene* SceneManager::active() { return st().active.get(); }

std::string SceneManager::activeName() { return st().active ? st().active->name() : std::string(); }

void SceneManager::frame() {
    Time::beginFrame();
    if (st().active) st().active->runFrame();
    applyPending();
}

void SceneManager::runSeconds(float seconds) {
    // Rounds to the nearest frame count: with 0.02 s frames, 0.045 s is 2.25 and runs 2 frames,
    // while 0 s still runs one.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / Time::frameDuration())));
    runFrames(frames);
}

void SceneManager::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) frame();
}

void SceneManager::unloadAll() {
    auto& s = st();
    s.hasPendingLoad = false;
    s.async.reset();
    s.asyncScene.reset();
    if (s.active) s.active->unload();
    s.active.reset();
}

void SceneManager::reset() {
    unloadAll();
    st().builders.clear();
}

}  // namespace sd
