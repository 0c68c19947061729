/*
 * Sets up a scene's object pools and hands out their objects through static calls. Awake fills two
 * static maps, template to pool and type to template, and the calls that follow resolve through
 * them; a call by type needs both lookups to reach its pool. An unregistered template or type
 * gives null or zero, or does nothing.
 */
#include "game/flow/PoolManger.h"

#include "engine/core/Log.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/flow/PoolKinds.h"

using sd::Entity;
using sd::EntityTemplate;
using sd::Vec3;

std::map<const EntityTemplate*, Pool*> PoolManger::dictionary;
std::map<PoolType, const EntityTemplate*> PoolManger::poolDictionary;

void PoolManger::awake() {
    // Static maps outlive a scene, and emplace keeps an entry already present, so old entries must
    // go before the groups register.
    dictionary.clear();
    poolDictionary.clear();
    registerGroup(resouPool);
    registerGroup(bulletPool);
    registerGroup(emenyPool);
    registerGroup(effectPool);
    registerGroup(patchPool);
    for (const auto& d : poolDictionarys) {
        if (!d.game) continue;
        // A type bound twice is a scene configuration error: the first binding stays.
        if (!poolDictionary.emplace(d.poolType, d.game).second)
            sd::Log::write("对象池配置错误：类型 ", poolTypeName(d.poolType), " 重复绑定");
    }
}

void PoolManger::registerGroup(std::vector<Pool>& group) {
    // The map keeps the address of the vector's own element, so the group vectors must not be
    // resized or reordered after this.
    for (Pool& pool : group) {
        if (!pool.template_) continue;
        // The first registration wins across groups too, in awake's order; a duplicate gets no
        // holder and is not initialized.
        if (!dictionary.emplace(pool.template_, &pool).second) {
            sd::Log::write("对象池配置错误：模板 ", pool.template_->name(), " 重复注册");
            continue;
        }
        Entity& holder = scene().createEntity("Pool:" + pool.template_->name(), &entity());
        pool.Initialize(&holder);
    }
}

void PoolManger::onDestroy() {
    // The pools end with this scene; do not leave the static maps pointing into it.
    for (auto it = dictionary.begin(); it != dictionary.end();) {
        // If another manager has already refilled the maps, its entries must survive, so only
        // those pointing at this manager's pools are erased.
        bool ours = false;
        for (auto* g : {&bulletPool, &resouPool, &patchPool, &emenyPool, &effectPool})
            for (Pool& p : *g)
                if (&p == it->second) ours = true;
        it = ours ? dictionary.erase(it) : std::next(it);
    }
    // Pools still listed belong to another manager, so the type bindings stay for it.
    if (dictionary.empty()) poolDictionary.clear();
}

Pool* PoolManger::find(const EntityTemplate* tpl) {
    auto it = dictionary.find(tpl);
    return it == dictionary.end() ? nullptr : it->second;
}

const EntityTemplate* PoolManger::templateOf(PoolType type) {
    auto it = poolDictionary.find(type);
    return it == poolDictionary.end() ? nullptr : it->second;
}

Entity* PoolManger::Release(const EntityTemplate* tpl, Vec3 position) {
    Pool* p = find(tpl);
    return p ? p->prepareObject(position) : nullptr;
}

Entity* PoolManger::Release(const EntityTemplate* tpl) {
    Pool* p = find(tpl);
    return p ? p->prepareObject() : nullptr;
}

Entity* PoolManger::Release(const EntityTemplate* tpl, Vec3 position, Vec3 rotation) {
    Pool* p = find(tpl);
    return p ? p->prepareObject(position, rotation) : nullptr;
}

Entity* PoolManger::Release(const EntityTemplate* tpl, Vec3 position, Vec3 rotation,
                            Vec3 localScale) {
    Pool* p = find(tpl);
    return p ? p->prepareObject(position, rotation, localScale) : nullptr;
}

Entity* PoolManger::Release(PoolType type, Vec3 position) {
    const EntityTemplate* tpl = templateOf(type);
    // Also null when the bound template has no pool.
    return tpl ? Release(tpl, position) : nullptr;
}

void PoolManger::ClearAll(const EntityTemplate* tpl) {
    if (Pool* p = find(tpl)) p->clearAll();
}

void PoolManger::ClearAll(PoolType type) {
    if (const EntityTemplate* tpl = templateOf(type)) ClearAll(tpl);
}

int PoolManger::GetCanCount(const EntityTemplate* tpl) {
    Pool* p = find(tpl);
    return p ? p->GetAcailableSize() : 0;
}
