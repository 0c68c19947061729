#pragma once
// One object of the scene graph: name, tag, layer, active flag, parent and children, a 2D
// transform (positions in world units, rotation as Euler degrees of which z turns the object,
// scale) and attached components. Entities are owned by their Scene; create them with
// Scene::createEntity and remove them with destroy() (done at the end of the frame).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace sd {

class Scene;

namespace detail {
/// One distinct address per component type: the key of Entity's look-up cache.
template <class T>
inline constexpr char componentKey = 0;
}  // namespace detail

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
    void setLocalPosition(Vec3 p) {
        const bool same = p == localPosition_;
        localPosition_ = p;
        touch(same);
    }
    /// Euler angles in degrees; z is the turn in the 2D plane (counter-clockwise).
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) {
        const bool same = e == localEuler_;
        localEuler_ = e;
        touch(same);
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        const bool same = s == localScale_;
        localScale_ = s;
        touch(same);
    }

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
    /// The world transform as a 2D affine matrix [a c tx; b d ty] plus the z depth. A walk
    /// down the hierarchy (the UI's draw) composes it level by level with times() instead of
    /// walking up the parents for every point.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, z = 0;

        Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        /// As transformPoint: the world point of a local point.
        Vec3 point(Vec3 p) const {
            const Vec2 q = apply({p.x, p.y});
            return {q.x, q.y, z + p.z};
        }
        Vec2 applyInverse(Vec2 p) const {
            float det = a * d - b * c;
            if (std::fabs(det) < 1e-12f) return {p.x - tx, p.y - ty};
            float x = p.x - tx, y = p.y - ty;
            return {(d * x - c * y) / det, (-b * x + a * y) / det};
        }
        Affine times(const Entity& local) const {
            const float rad = local.localEuler_.z * math::kDegToRad;
            // Unturned levels (pool containers, most parents) skip the trigonometry; cos(±0) is
            // exactly 1 and sin(±0) is the zero itself, so the result is bit for bit the same.
            const float cs = rad == 0.0f ? 1.0f : std::cos(rad);
            const float sn = rad == 0.0f ? rad : std::sin(rad);
            const float sx = local.localScale_.x, sy = local.localScale_.y;
            // local matrix L = R * S = [cs*sx -sn*sy; sn*sx cs*sy], translation = localPosition
            const float la = cs * sx, lb = sn * sx, lc = -sn * sy, ld = cs * sy;
            Affine r;
            r.a = a * la + c * lb;
            r.b = b * la + d * lb;
            r.c = a * lc + c * ld;
            r.d = b * lc + d * ld;
            Vec2 t = apply({local.localPosition_.x, local.localPosition_.y});
            r.tx = t.x;
            r.ty = t.y;
            r.z = z + local.localPosition_.z;
            return r;
        }
    };

    /// Kept from call to call: a write to the transform of this Entity or of any ancestor,
    /// or a new parent, forgets it (and every descendant's).
    const Affine& worldMatrix() const {
        if (!worldValid_) computeWorldMatrix();
        return world_;
    }
    /// Changes every time any Entity gets another parent (lets caches of the hierarchy, such as
    /// the UI's rect sizes, tell that a cached parent chain may be stale).
    static std::uint64_t hierarchyEpoch() { return hierarchyEpoch_; }

    // --- UI layout bookkeeping (engine-internal)
    /// Set once the Entity carries a component that takes part in the UI's layout (a
    /// RectTransform); its transform, activity, children and components then mark it dirty.
    bool isLayoutNode() const { return layoutNode_; }
    /// Marks this Entity and every ancestor as needing a layout pass.
    void markLayoutDirty() {
        for (Entity* e = this; e && !e->layoutDirty_; e = e->parent_) e->layoutDirty_ = true;
    }
    bool layoutDirty() const { return layoutDirty_; }
    /// The layout pass clears the marks of the subtrees it laid out.
    void clearLayoutDirty() { layoutDirty_ = false; }

    // --- components
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// The first live component that is a T (a T itself or derived from it), or nullptr.
    /// Constant time after the first look-up of a type: the answer is remembered on the
    /// Entity until a component is added or destroyed.
    template <class T>
    T* getComponent() const {
        const void* key = &detail::componentKey<T>;
        for (const Lookup& l : lookup_)
            if (l.key == key) return static_cast<T*>(l.first);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found = t;
                break;
            }
        lookup_.push_back({key, static_cast<void*>(found)});
        return found;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        forEachComponent<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    /// Calls fn(T&) for every live component that is a T, in the order they were added,
    /// without allocating once the type has been asked for (the list is remembered like
    /// getComponent's answer). fn must not add or remove components of this Entity.
    template <class T, class Fn>
    void forEachComponent(Fn&& fn) const {
        const void* key = &detail::componentKey<T>;
        const std::vector<void*>* all = nullptr;
        for (const auto& l : lookupAll_)
            if (l->key == key) {
                all = &l->all;
                break;
            }
        if (!all) {
            auto l = std::make_unique<LookupAll>(LookupAll{key, {}});
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
                    l->all.push_back(static_cast<void*>(t));
            all = &l->all;
            lookupAll_.push_back(std::move(l));
        }
        const std::uint32_t version = componentsVersion_;
        for (void* p : *all) {
            fn(*static_cast<T*>(p));
            if (version != componentsVersion_) return;  // the list changed under us
        }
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
    // Every write counts as a change for the transform's version (physics takes a written
    // transform as a move even when the value is the same); the UI's layout only cares
    // when the value changed.
    void touch(bool sameValue = false) {
        ++transformVersion_;
        ++transformEpoch_;
        if (worldValid_) forgetWorldMatrix();
        if (layoutNode_ && !sameValue) markLayoutDirty();
    }
    /// Drops the remembered component look-ups (a component came or went).
    void forgetLookups() {
        if (layoutNode_) markLayoutDirty();
        lookup_.clear();
        lookupAll_.clear();
        ++componentsVersion_;
    }
    void updateHierarchyActivity();
    void computeWorldMatrix() const;
    /// Drops the cached world matrix here and below. A forgotten matrix has forgotten
    /// descendants too (a descendant's is computed from its parent's), so the walk stops there.
    void forgetWorldMatrix() const;
    void refreshComponents();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint64_t id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool born_ = false;
    bool destroyPending_ = false;
    bool layoutNode_ = false;
    bool layoutDirty_ = false;
    std::uint32_t activationCount_ = 0;
    std::uint32_t transformVersion_ = 0;
    static inline std::uint64_t transformEpoch_ = 0;
    static inline std::uint64_t hierarchyEpoch_ = 0;
    mutable bool worldValid_ = false;
    mutable Affine world_;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's remembered answers, by type key (nullptr answers too).
    struct Lookup {
        const void* key;
        void* first;
    };
    struct LookupAll {
        const void* key;
        std::vector<void*> all;
    };
    mutable std::vector<Lookup> lookup_;
    mutable std::vector<std::unique_ptr<LookupAll>> lookupAll_;
    std::uint32_t componentsVersion_ = 0;
};

/// A reference to an Entity that may outlive it: get() returns nullptr once it is destroyed.
/// One taken with forFlight() also ends with the flight it was taken in: once the Entity is
/// put away (inactive in the hierarchy) it stays nullptr, even after a pool hands the same
/// Entity out again elsewhere. Hold pooled things (enemies, bullets, signal points) that way.
class EntityRef {
public:
    EntityRef() = default;
    EntityRef(const Entity* e) : id_(e ? e->id() : 0) {}  // NOLINT: implicit on purpose
    /// The Entity for its current flight (nullptr for an inactive one: it has no flight).
    static EntityRef forFlight(const Entity* e);
    Entity* get() const;
    explicit operator bool() const { return get() != nullptr; }
    Entity* operator->() const { return get(); }
    bool operator==(const EntityRef&) const = default;
    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_ = 0;
    std::uint32_t flight_ = 0;  // the activation count it was taken at; 0: any flight
};

}  // namespace sd
