/*
 * Hands out clones from a ring: AvailableObject takes the head or makes a new clone and puts it at
 * the tail, then the prepareObject overloads activate it and apply the requested transform.
 */
#include "game/flow/Pool.h"

#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "game/flow/PoolIstae.h"

using sd::Entity;
using sd::Vec3;

void Pool::Initialize(Entity* p) {
    queue.clear();
    parent = p;
    for (int i = 0; i < size; ++i) queue.push_back(Copy());
}

Entity* Pool::Copy() {
    // Cloning needs both a template and a parent, so Initialize has to run before objects are
    // requested.
    if (!template_ || !parent) return nullptr;
    Entity& e = template_->instantiate(parent->scene(), parent);
    e.setActive(false);
    return &e;
}

int Pool::GetAcailableSize() const {
    int n = 0;
    for (Entity* e : queue)
        if (e->activeSelf()) ++n;
    return n;
}

Entity* Pool::AvailableObject() {
    Entity* e = nullptr;
    // With A busy at the head and B free behind it, a request still clones C, leaving A, B, C.
    if (queue.empty() || queue.front()->activeSelf()) {
        e = Copy();
        if (!e) return nullptr;
    } else {
        e = queue.front();
        queue.pop_front();
    }
    queue.push_back(e);
    return e;
}

void Pool::callOnEnter(Entity& e) {
    if (auto* p = e.getComponent<PoolIstae>()) p->OnEnter();
}

Entity* Pool::prepareObject() {
    Entity* e = AvailableObject();
    if (!e) return nullptr;
    e->setActive(true);
    callOnEnter(*e);
    return e;
}

Entity* Pool::prepareObject(Vec3 position) {
    Entity* e = AvailableObject();
    if (!e) return nullptr;
    e->setActive(true);
    e->setPosition(position);
    callOnEnter(*e);
    return e;
}

Entity* Pool::prepareObject(Vec3 position, Vec3 rotation) {
    Entity* e = AvailableObject();
    if (!e) return nullptr;
    e->setActive(true);
    e->setPosition(position);
    // OnEnter runs here with the new position already set but before the rotation is applied.
    callOnEnter(*e);
    e->setEulerAngles(rotation);
    return e;
}

Entity* Pool::prepareObject(Vec3 position, Vec3 rotation, Vec3 localScale) {
    Entity* e = AvailableObject();
    if (!e) return nullptr;
    e->setActive(true);
    e->setPosition(position);
    e->setEulerAngles(rotation);
    e->setLocalScale(localScale);
    return e;
}

void Pool::clearAll() {
    // The objects stay queued, so later requests can hand them out again.
    for (Entity* e : queue) e->setActive(false);
}
