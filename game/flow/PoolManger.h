#pragma once
// The one registry of the game scene's pools. Callers name a pool by its template (bullets)
// or by a PoolType (everything the waves, the map and the run controller spawn). Taking an
// object is called Release here: it hands out an object, active and placed. Objects return by
// deactivating themselves; ClearAll sends a whole pool back. Set up at creation, before any
// first frame; the maps are static and rebuilt by each new game scene.
#include <map>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/flow/Pool.h"
#include "game/flow/PoolDictionary.h"

class PoolManger : public sd::Behaviour {
public:
    void awake() override;
    void onDestroy() override;

    static sd::Entity* Release(const sd::EntityTemplate* tpl, sd::Vec3 position);
    static sd::Entity* Release(const sd::EntityTemplate* tpl);
    static sd::Entity* Release(const sd::EntityTemplate* tpl, sd::Vec3 position, sd::Vec3 rotation);
    static sd::Entity* Release(const sd::EntityTemplate* tpl, sd::Vec3 position, sd::Vec3 rotation,
                               sd::Vec3 localScale);
    /// By type: the template bound to the type, then Release; nullptr when unbound.
    static sd::Entity* Release(PoolType type, sd::Vec3 position);
    static void ClearAll(const sd::EntityTemplate* tpl);
    static void ClearAll(PoolType type);
    static int GetCanCount(const sd::EntityTemplate* tpl);
    /// The pool of a template, or nullptr.
    static Pool* find(const sd::EntityTemplate* tpl);
    /// The template bound to a type, or nullptr.
    static const sd::EntityTemplate* templateOf(PoolType type);

    // Designer fields: the groups (they only order the setting up) and the type bindings.
    std::vector<Pool> bulletPool;
    std::vector<Pool> resouPool;
    std::vector<Pool> patchPool;
    std::vector<Pool> emenyPool;
    std::vector<Pool> effectPool;
    std::vector<PoolDictionary> poolDictionarys;

    static std::map<const sd::EntityTemplate*, Pool*> dictionary;
    static std::map<PoolType, const sd::EntityTemplate*> poolDictionary;

private:
    void registerGroup(std::vector<Pool>& group);
};
