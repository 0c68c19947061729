#include "game/upgrades/BuffSystem.h"

#include <algorithm>

BuffSystem* BuffSystem::instance = nullptr;

bool BuffSystem::verifyPlayerExist(BuffType type) const {
    return std::find(havaBuffs.begin(), havaBuffs.end(), type) != havaBuffs.end();
}
