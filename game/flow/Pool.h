#pragma once
// One pool: clones of one template, made ahead and reused. The queue is a ring in hand-out
// order; only its head is looked at, so a busy head makes the pool grow even when a later
// object is free (constant-time hand-out; the pool never shrinks). An object is free while
// inactive; it goes back by deactivating itself.
#include <deque>

#include "engine/core/Vec3.h"

namespace sd {
class Entity;
class EntityTemplate;
}  // namespace sd

class Pool {
public:
    Pool() = default;
    Pool(const sd::EntityTemplate* tpl, int size) : template_(tpl), size(size) {}

    const sd::EntityTemplate* Template() const { return template_; }
    int Size() const { return size; }
    int RunTimeSize() const { return static_cast<int>(queue.size()); }

    /// New empty queue under `parent`, then `size` clones made and queued.
    void Initialize(sd::Entity* parent);
    /// A clone of the template under the parent, deactivated.
    sd::Entity* Copy();
    int GetCount() const { return static_cast<int>(queue.size()); }
    /// Objects in use (active).
    int GetAcailableSize() const;
    sd::Entity* AvailableObject();

    sd::Entity* prepareObject();
    sd::Entity* prepareObject(sd::Vec3 position);
    sd::Entity* prepareObject(sd::Vec3 position, sd::Vec3 rotation);
    sd::Entity* prepareObject(sd::Vec3 position, sd::Vec3 rotation, sd::Vec3 localScale);
    /// Deactivates every object of the pool.
    void clearAll();

    // Designer fields.
    const sd::EntityTemplate* template_ = nullptr;
    int size = 1;
    sd::Vec3 createOffset{};
    std::deque<sd::Entity*> queue;
    sd::Entity* parent = nullptr;

private:
    static void callOnEnter(sd::Entity& e);
};
