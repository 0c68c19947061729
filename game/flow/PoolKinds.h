#pragma once
// The registry of pooled kinds. Every kind the pools hand out (enemies, the enemy bullet,
// pickups, effects, the field's pieces) is declared here once: the number the code and the
// wave table know it by, its name, the group its pool is set up in, how many are made ahead
// and whether a wave clear sends it back. Everything else follows from the entry: the kind's
// name (poolTypeName), its template's name, the pools the game scene sets up, the kinds a wave
// clear removes, the names the wave table may use.
//
// The content declares the kinds from its data before the first scene (each enemy entry of
// enemies.json carries its "pool" block; the other kinds are the rows of pools.json). A kind
// declared twice, by number or by name, is refused. A test may declare a kind of its own and
// take it out again (PoolKinds::Scoped).
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/PoolType.h"

/// The group a kind's pool is set up in (the groups only order the setting up).
enum class PoolGroup { bullet, resou, patch, emeny, effect };

struct PoolKind {
    PoolType type = PoolType::emeny;  // its fixed number
    std::string name;                 // as the enumeration and the wave table write it
    PoolGroup group = PoolGroup::resou;
    int size = 1;                     // objects made ahead (a pool still grows when it must)
    bool clearedWithWave = false;     // a wave clear sends every object of the kind back
};

class PoolKinds {
public:
    /// Declares a kind. Throws std::invalid_argument naming the kind when its number or its
    /// name is taken, its name is empty or its size negative.
    static void add(PoolKind kind);
    /// Takes a kind out again (tests).
    static void remove(PoolType type);
    /// Every kind, in the order declared.
    static const std::vector<PoolKind>& all();
    static const PoolKind* find(PoolType type);
    static const PoolKind* find(std::string_view name);
    /// The group's name as data files write it ("emeny", "resou", ...); nothing when unknown.
    static bool groupByName(std::string_view name, PoolGroup& out);

    /// A kind declared for the life of a scope (a test's own kind).
    class Scoped {
    public:
        explicit Scoped(PoolKind kind) : type_(kind.type) { add(std::move(kind)); }
        ~Scoped() { remove(type_); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        PoolType type_;
    };

private:
    static std::vector<PoolKind>& kinds();
};

/// The kind's name as its registry entry gives it ("emeny", "Coin", ...); "?" for a number no
/// kind is declared with.
const char* poolTypeName(PoolType t);
