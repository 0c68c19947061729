#pragma once
// One object of the scene graph: name, tag, layer, active flag, parent and children, a 2D
// transform (positions in world units, rotation as Euler degrees of which z turns the object,
// scale) and attached components. Entities are owned by their Scene; create them with
// Scene::createEntity and remove them with destroy() (done at the end of the frame).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace sd {

class Scene;

/// How translate() interprets its delta.
enum class Space { Self, World };

class Entity {
public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity();

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer index 0..31 (see PhysicsLayers).
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    /// Process-unique id, never reused; what EntityRef holds.
    std::uint64_t id() const { return id_; }
    Scene& scene() const { return *scene_; }

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every ancestor's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    /// Counts how many times the Entity became active in the hierarchy (a "flight" number).
    std::uint32_t activationCount() const { return activationCount_; }
    /// Marks the Entity (and its subtree) for destruction at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyPending_; }
    /// False while the Entity is still being built (dormant: no lifecycle calls yet).
    bool born() const { return born_; }

    // --- hierarchy
    Entity* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void setParent(Entity* parent, bool worldPositionStays = true);
    const std::vector<Entity*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Entity* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// Depth-first, pre-order: this Entity first (when includeSelf), then its descendants.
    std::vector<Entity*> descendants(bool includeSelf = true) const;
    /// Direct or indirect child by name (first in depth-first order), or nullptr.
    Entity* findChild(std::string_view name) const;
    /// Child by slash-separated path of names ("Panel/Title").
    Entity* findPath(std::string_view path) const;
    bool isChildOf(const Entity& ancestor) const;

    // --- transform (local)
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
    /// Euler angles in degrees; z is the turn in the 2D plane (counter-clockwise).
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; touch(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }

    // --- transform (world)
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// Moves to a world x and y and keeps the local z exactly (no round trip through the
    /// world z, which can round it a little); what per-step movers (physics, paths) use.
    void setPositionXY(Vec2 p);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    /// Product of the scales up the parent chain.
    Vec3 lossyScale() const;
    /// The object's own +y and +x axes in the world.
    Vec3 up() const;
    Vec3 right() const;
    /// Moves by delta; in Space::Self the delta is turned by the object's world rotation.
    void translate(Vec3 delta, Space space = Space::Self);
    /// Turns about z by degrees.
    void rotate(float degreesZ);
    /// World point of a point given in this Entity's local frame, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// Changes every time the transform of this Entity (not its parents) is written.
    std::uint32_t transformVersion() const { return transformVersion_; }
    /// Changes every time any Entity's transform is written (lets caches skip a full scan).
    static std::uint64_t transformEpoch() { return transformEpoch_; }

    // --- components
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    /// Searches this Entity and then its descendants depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        for (Entity* e : descendants(true)) {
            if (!includeInactive && !e->activeInHierarchy()) continue;
            if (T* t = e->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Entity* e : descendants(true)) {
            if (!includeInactive && !e->activeInHierarchy()) continue;
            for (T* t : e->getComponents<T>()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (T* t = e->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Removes a component at the end of the frame (onDisable/onDestroy are called now).
    void removeComponent(Component& c);

private:
    friend class Scene;
    friend class Component;
    Entity(Scene& scene, std::string name, std::uint64_t id);

    void attach(std::unique_ptr<Component> c);
    void touch() {
        ++transformVersion_;
        ++transformEpoch_;
    }
    void updateHierarchyActivity();
    void refreshComponents();
    struct Affine;
    Affine worldMatrix() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint64_t id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool born_ = false;
    bool destroyPending_ = false;
    std::uint32_t activationCount_ = 0;
    std::uint32_t transformVersion_ = 0;
    static inline std::uint64_t transformEpoch_ = 0;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
};

/// A reference to an Entity that may outlive it: get() returns nullptr once it is destroyed.
class EntityRef {
public:
    EntityRef() = default;
    EntityRef(const Entity* e) : id_(e ? e->id() : 0) {}  // NOLINT: implicit on purpose
    Entity* get() const;
    explicit operator bool() const { return get() != nullptr; }
    Entity* operator->() const { return get(); }
    bool operator==(const EntityRef&) const = default;
    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_ = 0;
};

}  // namespace sd
