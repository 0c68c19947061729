#pragma once
// Binds a pool type to the template that pool clones (set by the scene builder).
#include "game/flow/PoolType.h"

namespace sd {
class EntityTemplate;
}

struct PoolDictionary {
    PoolType poolType = PoolType::emeny;
    const sd::EntityTemplate* game = nullptr;
};
