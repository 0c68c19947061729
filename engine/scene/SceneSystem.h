#pragma once
// A per-scene engine service (physics world, tween engine, UI, render lists, ...). Systems are
// created on first use with Scene::system<T>() and called at fixed points of every frame, in
// ascending order(). Engine-internal extension point; game code rarely needs one.
namespace sd {

class Scene;
class Entity;

class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    Scene& scene() const { return scene_; }
    virtual int order() const { return 0; }

    /// After every Behaviour's fixedUpdate, once per physics step (dt in seconds).
    virtual void fixedStep(float /*dt*/) {}
    /// Before Behaviours' update (input and UI events are dispatched here).
    virtual void preUpdate(float /*dt*/) {}
    /// After Behaviours' update, delayed calls and routines (tweens, animators, followers).
    virtual void postUpdate(float /*dt*/) {}
    /// After Behaviours' lateUpdate.
    virtual void lateUpdate(float /*dt*/) {}
    /// An Entity is about to be freed (its components were already destroyed).
    virtual void onEntityDestroyed(Entity& /*e*/) {}
    /// The scene is going away.
    virtual void onSceneUnload() {}

private:
    Scene& scene_;
};

}  // namespace sd
