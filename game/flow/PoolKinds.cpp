/*
 * Keeps the pooled kinds in one process-wide list that add validates and the find overloads scan
 * from the front. Since add refuses repeated numbers and names, a lookup has at most one match.
 */
#include "game/flow/PoolKinds.h"

#include <algorithm>
#include <stdexcept>

std::vector<PoolKind>& PoolKinds::kinds() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::vector<PoolKind> all;
    return all;
}

void PoolKinds::add(PoolKind kind) {
    if (kind.name.empty()) throw std::invalid_argument("pooled kind without a name");
    if (kind.size < 0) throw std::invalid_argument("pooled kind " + kind.name + ": size below 0");
    if (const PoolKind* k = find(kind.type))
        throw std::invalid_argument("pooled kind " + kind.name + ": number " +
                                    std::to_string(static_cast<int>(kind.type)) + " is " + k->name + "'s");
    if (find(kind.name)) throw std::invalid_argument("pooled kind " + kind.name + " declared twice");
    // Reached only once the checks above have passed, so a refused kind leaves the list unchanged.
    // Growing the vector may move its entries, which invalidates pointers obtained earlier from
    // find.
    kinds().push_back(std::move(kind));
}

void PoolKinds::remove(PoolType type) {
    std::erase_if(kinds(), [type](const PoolKind& k) { return k.type == type; });
}

const std::vector<PoolKind>& PoolKinds::all() { return kinds(); }

const PoolKind* PoolKinds::find(PoolType type) {
    for (const PoolKind& k : kinds())
        if (k.type == type) return &k;
    return nullptr;
}

const PoolKind* PoolKinds::find(std::string_view name) {
    for (const PoolKind& k : kinds())
        if (k.name == name) return &k;
    return nullptr;
}

bool PoolKinds::groupByName(std::string_view name, PoolGroup& out) {
    static constexpr struct {
        const char* name;
        PoolGroup group;
    } groups[] = {{"bullet", PoolGroup::bullet},
                  {"resou", PoolGroup::resou},
                  {"patch", PoolGroup::patch},
                  {"emeny", PoolGroup::emeny},
                  {"effect", PoolGroup::effect}};
    for (const auto& g : groups)
        if (name == g.name) {
            out = g.group;
            return true;
        }
    return false;
}

const char* poolTypeName(PoolType t) {
    const PoolKind* k = PoolKinds::find(t);
    // The text belongs to the registry entry, so don't hold the pointer across add or remove.
    return k ? k->name.c_str() : "?";
}
