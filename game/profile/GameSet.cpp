/*
 * Keeps the shared layout record, created on first use; setGameSet swaps the object, invalidating
 * references from Instance().
 */
#include "game/profile/GameSet.h"

std::unique_ptr<GameSet>& GameSet::shared() {
    static std::unique_ptr<GameSet> s;
    return s;
}

GameSet& GameSet::Instance() {
    auto& s = shared();
    if (!s) s = std::make_unique<GameSet>();
    return *s;
}

void GameSet::setGameSet(GameSet record) { shared() = std::make_unique<GameSet>(record); }
void GameSet::resetShared() { shared().reset(); }
