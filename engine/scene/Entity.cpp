/*
 * Implements the scene graph: activity, parent links, transforms and component attachment. Local
 * transform values are the stored truth; world values are derived through the parents, with the
 * matrix cached until a write or a new parent drops it. Activity is likewise a cached flag, pushed
 * down the subtree whenever an own flag or a parent changes, and passed on to the components as
 * hooks. EntityRef finds its target through a registry of ids instead of holding a pointer.
 */
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace sd {
namespace {

std::uint64_t nextSequence = 1;

// Maps ids to existing Entities; the constructor and destructor keep it current. The local static
// is built on first use, so it doesn't depend on initialization order between source files.
std::unordered_map<std::uint64_t, Entity*>& registry() {
    static std::unordered_map<std::uint64_t, Entity*> r;
    return r;
}

}  // namespace

Entity::Entity(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id) {
    registry()[id_] = this;
}

Entity::~Entity() { registry().erase(id_); }

EntityRef EntityRef::forFlight(const Entity* e) {
    EntityRef ref(e);
    if (!e || !e->activeInHierarchy()) return {};
    ref.flight_ = e->activationCount();
    return ref;
}

// An Entity marked for destruction already counts as gone, though it is still in memory. For a
// flight reference the activation count must match too: taken at count 3, it stays null after the
// Entity is put away and comes back with count 4.
Entity* EntityRef::get() const {
    if (id_ == 0) return nullptr;
    auto it = registry().find(id_);
    if (it == registry().end() || it->second->isDestroyed()) return nullptr;
    Entity* e = it->second;
    if (flight_ != 0 && (!e->activeInHierarchy() || e->activationCount() != flight_)) return nullptr;
    return e;
}

// ---------------------------------------------------------------- activity

void Entity::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    updateHierarchyActivity();
}

void Entity::updateHierarchyActivity() {
    // First settle every flag in the subtree, then run the callbacks parent-first, so that a
    // callback reading activeInHierarchy anywhere below sees the new state.
    std::vector<std::pair<Entity*, bool>> changed;
    std::vector<Entity*> stack{this};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        // Reads the parent's cached flag, which is right because a parent is popped and settled
        // before its children are pushed.
        const bool now = e->activeSelf_ && (!e->parent_ || e->parent_->activeInHierarchy_);
        // Activating a child under an inactive parent ends here: its own flag is set, but its
        // state in the hierarchy stays false and no hook runs.
        if (now == e->activeInHierarchy_) continue;  // nothing below changes either
        e->activeInHierarchy_ = now;
        if (now) ++e->activationCount_;
        if (e->layoutNode_) e->markLayoutDirty();
        changed.emplace_back(e, now);
        // Pushed in reverse so that the first child is popped first, which keeps the callbacks in
        // sibling order.
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto& [e, now] : changed) {
        // A dormant Entity gets its flags settled but no callbacks.
        if (!e->born_) continue;
        e->refreshComponents();
        if (!now) {
            // A separate pass, so every component here has been refreshed before the first one
            // hears of the deactivation. The index loop tolerates components added by a callback.
            for (size_t i = 0; i < e->components_.size(); ++i)
                if (!e->components_[i]->destroyed_) e->components_[i]->onHierarchyDeactivated();
        }
    }
}

void Entity::refreshComponents() {
    // Index loop: components added by a callback refresh themselves when attached.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->refreshState();
}

void Entity::destroy() {
    if (destroyPending_) return;
    scene_->markDestroyed(*this);
}

// ---------------------------------------------------------------- hierarchy

void Entity::setParent(Entity* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuses a parent from this Entity's own subtree; such a cycle would make the walks up the
    // parent chain endless.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::write("setParent: ", name_, " 不能成为自己的子物体");
        return;
    }
    if (parent && &parent->scene() != scene_) {
        Log::write("setParent: ", name_, " 与父物体不在同一场景");
        return;
    }
    Vec3 wp, we, ws;
    // Read before relinking, since these values depend on the old parent chain.
    if (worldPositionStays) {
        wp = position();
        we = eulerAngles();
        ws = lossyScale();
    }
    if (parent_) {
        if (parent_->layoutNode_) parent_->markLayoutDirty();
        std::erase(parent_->children_, this);
    } else {
        scene_->removeRoot(*this);
    }
    parent_ = parent;
    ++hierarchyEpoch_;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->addRoot(*this);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setEulerAngles(we);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        // World scale 2 under a parent scale of 4 gives local 0.5. On an axis where the parent's
        // scale is almost zero, the world value is taken over unchanged. This preserves the
        // product of scales, not any shear from turned, unevenly scaled parents.
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    // Needed even when the local values were kept: a new parent alone makes the cached world
    // matrices here and below stale.
    touch();
    // The new parent may differ in activity from the old one, so hooks can run before setParent()
    // returns.
    updateHierarchyActivity();
}

Entity* Entity::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Entity::siblingIndex() const {
    // A root is looked up among the scene's roots; -1 means it is not in the list.
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Has no effect on a root. The index applies to the list without this Entity: moving A to 1 in A,
// B, C gives B, A, C, and too large an index puts it last.
void Entity::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (layoutNode_) markLayoutDirty();
}

// Returns a snapshot, so a caller can change the hierarchy while going through it. An explicit
// stack replaces recursion, and the reverse push gives sibling order.
std::vector<Entity*> Entity::descendants(bool includeSelf) const {
    std::vector<Entity*> out;
    std::vector<const Entity*> stack{this};
    while (!stack.empty()) {
        const Entity* e = stack.back();
        stack.pop_back();
        if (e != this || includeSelf) out.push_back(const_cast<Entity*>(e));
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

Entity* Entity::findChild(std::string_view name) const {
    for (Entity* e : descendants(false))
        if (e->name_ == name) return e;
    return nullptr;
}

// Consumes one name per round: "Panel/Title" looks for Panel among the direct children, then for
// Title below it. Just the first child with a matching name is followed, without trying a namesake
// later. An empty path returns this Entity; a missing part returns nullptr.
Entity* Entity::findPath(std::string_view path) const {
    const Entity* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Entity* next = nullptr;
        for (Entity* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Entity*>(cur);
}

bool Entity::isChildOf(const Entity& ancestor) const {
    for (const Entity* e = parent_; e; e = e->parent_)
        if (e == &ancestor) return true;
    return false;
}

// ---------------------------------------------------------------- transform

void Entity::computeWorldMatrix() const {
    // The same products in the same order as composing the whole chain from the root, so a
    // cached matrix is bit for bit the one a fresh walk gives.
    world_ = parent_ ? parent_->worldMatrix().times(*this) : Affine{}.times(*this);
    // The parent's matrix was validated on the way, so a valid matrix implies valid ones all the
    // way up. forgetWorldMatrix() relies on this when it skips children that are not valid.
    worldValid_ = true;
}

void Entity::forgetWorldMatrix() const {
    worldValid_ = false;
    for (const Entity* c : children_)
        if (c->worldValid_) c->forgetWorldMatrix();
}

Vec3 Entity::position() const {
    if (!parent_) return localPosition_;
    // The own rotation and scale do not move the origin: only the parents' matrix is needed
    // (the same operations as the full chain's translation, so the same result).
    const Affine pm = parent_->worldMatrix();
    const Vec2 t = pm.apply({localPosition_.x, localPosition_.y});
    return {t.x, t.y, pm.z + localPosition_.z};
}

void Entity::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Affine pm = parent_->worldMatrix();
    // With an unturned parent at (10, 0) and scale 2, world (14, 0) becomes local (2, 0). If the
    // parent's matrix can't be inverted, applyInverse() only subtracts its translation.
    Vec2 l = pm.applyInverse({p.x, p.y});
    setLocalPosition({l.x, l.y, p.z - pm.z});
}

void Entity::setPositionXY(Vec2 p) {
    if (!parent_) {
        setLocalPosition({p.x, p.y, localPosition_.z});
        return;
    }
    const Vec2 l = parent_->worldMatrix().applyInverse(p);
    setLocalPosition({l.x, l.y, localPosition_.z});
}

// A plain sum up the chain, not wrapped: a parent at 350 and a child at 20 give 370. Setting the
// angles subtracts the same sum, so the two agree.
Vec3 Entity::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Entity* p = parent_; p; p = p->parent_) e += p->localEuler_;
    return e;
}

void Entity::setEulerAngles(Vec3 e) {
    setLocalEulerAngles(parent_ ? e - parent_->eulerAngles() : e);
}

Vec3 Entity::lossyScale() const {
    Vec3 s = localScale_;
    for (const Entity* p = parent_; p; p = p->parent_) s = Vec3::scale(s, p->localScale_);
    return s;
}

// Built from the rotation alone, so a negative scale doesn't flip the axis.
Vec3 Entity::up() const {
    Vec2 v = math::direction(eulerAngles().z + 90.0f);
    return {v.x, v.y, 0};
}

Vec3 Entity::right() const {
    Vec2 v = math::direction(eulerAngles().z);
    return {v.x, v.y, 0};
}

void Entity::translate(Vec3 delta, Space space) {
    if (space == Space::Self) {
        // Turned but not scaled: on an object turned by 90 degrees, a delta of (1, 0) moves it one
        // world unit along +y.
        Vec2 d = math::rotate({delta.x, delta.y}, eulerAngles().z);
        delta = {d.x, d.y, delta.z};
    }
    setPosition(position() + delta);
}

void Entity::rotate(float degreesZ) {
    Vec3 e = localEuler_;
    e.z += degreesZ;
    setLocalEulerAngles(e);
}

Vec3 Entity::transformPoint(Vec3 local) const {
    Affine m = worldMatrix();
    Vec2 p = m.apply({local.x, local.y});
    // Depth is only offset, never scaled or turned; inverseTransformPoint() subtracts the same
    // offset.
    return {p.x, p.y, m.z + local.z};
}

Vec3 Entity::inverseTransformPoint(Vec3 world) const {
    Affine m = worldMatrix();
    Vec2 p = m.applyInverse({world.x, world.y});
    return {p.x, p.y, world.z - m.z};
}

// ---------------------------------------------------------------- components

void Entity::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->entity_ = this;
    raw->sequence_ = nextSequence++;
    components_.push_back(std::move(c));
    if (raw->takesPartInLayout()) layoutNode_ = true;
    // Remembered answers include "none found", so adding a component must drop them as well.
    forgetLookups();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) scene_->registerBehaviour(*b);
    raw->onAttached();
    raw->refreshState();
}

void Entity::removeComponent(Component& c) {
    if (c.entity_ != this) return;
    // The hooks run now while the object stays in memory, so a component can remove itself from
    // one of its own methods.
    c.destroyNow();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) scene_->unregisterBehaviour(*b);
    // Memory is released at the end of the frame with the Entity's other garbage.
    scene_->sweepComponentsLater(*this);
}

}  // namespace sd
