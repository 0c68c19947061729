#pragma once
// Base of everything attached to an Entity. A component is "on" while its Entity is alive,
// active in the hierarchy, and the component is enabled; the engine calls onEnable and
// onDisable on every change of that, and awake once, the first time the Entity is active.
#include <cstdint>

namespace sd {

class Entity;
class Scene;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Entity& entity() const { return *entity_; }
    /// False only before the component is added to an Entity.
    bool attached() const { return entity_ != nullptr; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    /// Switches the component on or off; onEnable/onDisable follow when the Entity is active.
    void setEnabled(bool enabled);
    /// True between onEnable and onDisable.
    bool isActiveAndEnabled() const { return on_; }
    /// Creation order within the process; used for stable ordering.
    std::uint64_t sequence() const { return sequence_; }

    // Lifecycle hooks, called by the engine.
    /// Once, the first time the Entity is alive and active in the hierarchy (even if disabled).
    virtual void awake() {}
    /// Every time the component turns on.
    virtual void onEnable() {}
    /// Every time the component turns off (also before destruction).
    virtual void onDisable() {}
    /// Once, when the component or its Entity is destroyed (also when its scene unloads).
    virtual void onDestroy() {}

protected:
    // Engine-internal hooks for engine components (Behaviour, renderers, colliders, ...).
    /// Once, right after the component is added to its Entity (before awake; the Entity may
    /// still be dormant or inactive): where a component registers with its scene's system.
    virtual void onAttached() {}
    /// Right after onEnable.
    virtual void onTurnedOn() {}
    /// After the components' onDisable, when the Entity stops being active in the hierarchy.
    virtual void onHierarchyDeactivated() {}
    /// After onDestroy.
    virtual void onDestroyedInternal() {}
    /// True for components whose Entity the UI lays out (RectTransform): changes to such an
    /// Entity mark its canvas for the next layout pass.
    virtual bool takesPartInLayout() const { return false; }

private:
    friend class Entity;
    friend class Scene;
    void refreshState();
    void destroyNow();

    Entity* entity_ = nullptr;
    std::uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;
    bool everOn_ = false;
    bool destroyed_ = false;
};

}  // namespace sd
