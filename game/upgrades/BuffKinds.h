#pragma once
// The buff registry: the catalogue's table (content/data/buffs.json: each buff's kind, class,
// card texts, icon and whether a card may offer it) and the buff classes, each registered by
// its own file:
//
//     void Shield::OnEnter() { ... }
//     SD_REGISTER_BUFF(Shield)
//
// The catalogue (BuffSystem) is built row by row from the table, the HUD's icons from its
// icon column; a class holds only the buff's entry action. A new buff is its class and one row.
// The content sets the table before the first scene; a row naming a class nobody registered
// fails there, naming the row.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/KindIndex.h"
#include "game/upgrades/BuffRow.h"

class Buff;

class BuffKinds {
public:
    using Make = std::function<std::unique_ptr<Buff>()>;

    /// Registers a class under its name; a name registered twice keeps the first.
    static void addClass(std::string name, Make make);
    /// Takes a class out again (tests).
    static void removeClass(std::string_view name);
    static bool hasClass(std::string_view name);
    /// The amount names a registered class reads from its row (Buff::amountKeys); none for an
    /// unknown class.
    static std::vector<std::string> amountKeysOf(std::string_view name);

    /// The table, in catalogue order.
    static void setTable(std::vector<BuffRow> rows);
    static const std::vector<std::shared_ptr<const BuffRow>>& table();
    /// A new instance of the row's class, holding its row; nullptr when the class is missing.
    static std::unique_ptr<Buff> make(const std::shared_ptr<const BuffRow>& row);
    /// The row of a kind, or nullptr.
    static const BuffRow* rowOf(BuffType type);
};

/// Registers the buff class `Class` (in the class's own .cpp).
#define SD_REGISTER_BUFF(Class)    \
    void sdRegister_BUFF_##Class(); \
    void sdRegister_BUFF_##Class() { BuffKinds::addClass(#Class, [] { return std::unique_ptr<Buff>(new Class); }); }
