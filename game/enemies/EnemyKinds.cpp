/*
 * Keeps the name-to-behaviour table that kinds are looked up in.
 */
#include "game/enemies/EnemyKinds.h"

#include <map>

namespace {
// Built on the first call, so a registration can come at any point of startup.
std::map<std::string, EnemyKinds::Attach, std::less<>>& behaviours() {
    static std::map<std::string, EnemyKinds::Attach, std::less<>> all;
    return all;
}
}  // namespace

void EnemyKinds::add(std::string name, Attach attach) { behaviours().emplace(std::move(name), std::move(attach)); }

// A name that is not registered is ignored.
void EnemyKinds::remove(std::string_view name) {
    auto it = behaviours().find(name);
    if (it != behaviours().end()) behaviours().erase(it);
}

const EnemyKinds::Attach* EnemyKinds::find(std::string_view name) {
    KindIndex::ensure();
    auto it = behaviours().find(name);
    return it == behaviours().end() ? nullptr : &it->second;
}
