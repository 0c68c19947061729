#pragma once
// A scene: the Entities it owns, its Behaviours in execution order, its systems, and the
// frame that drives them. Scenes are made by SceneManager from registered builders.
//
// Frame order: pending starts; physics steps (fixedUpdate, systems' fixedStep with contact
// dispatch, pending starts); systems' preUpdate; update; due delayed calls; routines; systems'
// postUpdate; lateUpdate; systems' lateUpdate; destruction of Entities marked by destroy().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Entity.h"
#include "engine/scene/SceneSystem.h"

namespace sd {

class Behaviour;
class Invoker;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    /// A new Entity at the root, or under parent (local position zero).
    Entity& createEntity(std::string name, Entity* parent = nullptr);
    /// The root Entities in creation order.
    const std::vector<Entity*>& roots() const { return roots_; }
    /// Every Entity, roots first, depth-first (a snapshot: safe to change the scene while
    /// going through it).
    std::vector<Entity*> allEntities() const;
    /// Calls fn(Entity&) for every Entity in the same order, allocating nothing. fn must not
    /// add, remove or re-parent Entities (take allEntities() for that).
    template <class F>
    void forEachEntity(F&& fn) const {
        firstEntity([&fn](Entity& e) {
            fn(e);
            return false;
        });
    }
    /// The first Entity in that order for which pred(Entity&) is true, or nullptr; the same
    /// rules as forEachEntity.
    template <class F>
    Entity* firstEntity(F&& pred) const {
        for (Entity* r : roots_)
            if (Entity* hit = firstIn(*r, pred)) return hit;
        return nullptr;
    }
    int entityCount() const { return static_cast<int>(owned_.size()); }

    /// First active Entity with that name (depth-first from the roots), or nullptr.
    Entity* find(std::string_view name) const;
    /// Same, including inactive Entities.
    Entity* findIncludingInactive(std::string_view name) const;
    /// Every active Entity with that tag, in depth-first order.
    std::vector<Entity*> findWithTag(std::string_view tag) const;
    /// First component of that type on an active Entity.
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        firstEntity([&](Entity& e) {
            if (includeInactive || e.activeInHierarchy()) found = e.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachEntity([&](Entity& e) {
            if (!includeInactive && !e.activeInHierarchy()) return;
            e.forEachComponent<T>([&](T& t) { out.push_back(&t); });
        });
        return out;
    }

    /// The scene's system of type T, created on first use.
    template <class T>
    T& system() {
        auto key = std::type_index(typeid(T));
        auto it = systemIndex_.find(key);
        if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        addSystem(key, std::move(sys));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// While a BuildScope lives, new Entities and components stay dormant (no awake or
    /// onEnable) so that builders can set designer fields first; when the outermost scope
    /// ends, everything built wakes up, parents before children.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    /// True once the scene runs (its Entities get their lifecycle calls).
    bool isLive() const { return live_; }
    /// True while unload() tears the scene down (engine systems stay quiet then).
    bool isUnloading() const { return unloading_; }
    /// Brings a built scene to life (SceneManager does this on activation).
    void goLive();

    /// Runs one frame of Time::frameDuration() (Time must already be advanced).
    void runFrame();
    /// The delayed-call scheduler of this scene.
    Invoker& invoker() { return *invoker_; }

    /// Destroys everything now (onDisable and onDestroy of every component).
    void unload();

private:
    friend class Entity;
    friend class Component;
    friend class Behaviour;

    void addSystem(std::type_index key, std::unique_ptr<SceneSystem> sys);
    void bearDormant();
    void registerBehaviour(Behaviour& b);
    void unregisterBehaviour(Behaviour& b);
    void queueStart(Behaviour& b);
    void runPendingStarts();
    void tickRoutines();
    void fixedStep(float dt);
    void markDestroyed(Entity& e);
    void sweepComponentsLater(Entity& e);
    void destroyMarked();
    void freeEntity(Entity& e, std::unordered_set<const Entity*>& freed);
    template <class F>
    static Entity* firstIn(Entity& e, F& pred) {
        if (pred(e)) return &e;
        for (Entity* c : e.children())
            if (Entity* hit = firstIn(*c, pred)) return hit;
        return nullptr;
    }
    void removeRoot(Entity& e);
    void addRoot(Entity& e);
    std::vector<Behaviour*> behaviourSnapshot();
    void sortBehavioursIfNeeded();

    std::string name_;
    bool live_ = false;
    bool unloading_ = false;
    int buildDepth_ = 0;
    std::vector<std::unique_ptr<Entity>> owned_;
    std::vector<Entity*> roots_;
    std::vector<Entity*> dormant_;
    std::vector<Entity*> destroyQueue_;
    std::vector<Entity*> componentSweep_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Behaviour*> routineOwners_;
    std::unordered_map<std::type_index, SceneSystem*> systemIndex_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unique_ptr<Invoker> invoker_;
    double physicsAccumulator_ = 0.0;
};

}  // namespace sd
