#pragma once
// The enemy behaviours a kind can be built with from its data alone. A behaviour registers
// itself in its own .cpp:
//
//     void attachStandard(sd::Entity& e, EmenyAttribute& a) { ... e.addComponent<FSM>() ... }
//     SD_REGISTER_ENEMY(FSM, attachStandard)
//
// and an entry of content/data/enemies.json that names it ("behaviour": "FSM") and carries a
// pool block becomes a pooled kind: its template is the standard enemy body (sprite,
// explosion, launch point, rigid body and box, path finding, the attribute record, all from
// the entry) with the behaviour attached on top. A new enemy kind is then its class, its entry
// and its art. An entry that names a behaviour nobody registered fails at load, naming it.
#include <functional>
#include <string>
#include <string_view>

#include "game/flow/KindIndex.h"

class EmenyAttribute;
namespace sd {
class Entity;
}

class EnemyKinds {
public:
    /// Adds the kind's machine (and its states) to a standard body.
    using Attach = std::function<void(sd::Entity& body, EmenyAttribute& attribute)>;

    /// Registers a behaviour under a name; a name registered twice keeps the first.
    static void add(std::string name, Attach attach);
    /// Takes a behaviour out again (tests).
    static void remove(std::string_view name);
    /// The behaviour registered under the name, or nullptr.
    static const Attach* find(std::string_view name);
};

/// Registers `attach` (a function of this file) as the enemy behaviour `Name`.
#define SD_REGISTER_ENEMY(Name, attach) \
    void sdRegister_ENEMY_##Name();     \
    void sdRegister_ENEMY_##Name() { EnemyKinds::add(#Name, attach); }
