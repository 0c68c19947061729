/*
 * Keeps two stores, factories by class name and the shared rows of the buff table, and joins them
 * in make. The functions that look up a class to use it call KindIndex::ensure first; the table
 * has to be set separately through setTable.
 */
#include "game/upgrades/BuffKinds.h"

#include <map>

#include "game/upgrades/Buff.h"

namespace {

// Built on first use, so registration does not depend on the order in which files initialise their
// statics.
std::map<std::string, BuffKinds::Make, std::less<>>& classes() {
    static std::map<std::string, BuffKinds::Make, std::less<>> all;
    return all;
}

std::vector<std::shared_ptr<const BuffRow>>& rows() {
    static std::vector<std::shared_ptr<const BuffRow>> all;
    return all;
}

}  // namespace

void BuffKinds::addClass(std::string name, Make make) { classes().emplace(std::move(name), std::move(make)); }

void BuffKinds::removeClass(std::string_view name) {
    auto it = classes().find(name);
    if (it != classes().end()) classes().erase(it);
}

bool BuffKinds::hasClass(std::string_view name) {
    KindIndex::ensure();
    return classes().find(name) != classes().end();
}

std::vector<std::string> BuffKinds::amountKeysOf(std::string_view name) {
    KindIndex::ensure();
    auto it = classes().find(name);
    if (it == classes().end()) return {};
    // A throwaway instance with no row: amountKeys must answer without reading row().
    std::unique_ptr<Buff> probe = it->second();
    return probe ? probe->amountKeys() : std::vector<std::string>{};
}

void BuffKinds::setTable(std::vector<BuffRow> table) {
    // Drops only the registry's references; buffs already made share ownership of their row and
    // keep it alive.
    rows().clear();
    for (BuffRow& r : table) rows().push_back(std::make_shared<const BuffRow>(std::move(r)));
}

const std::vector<std::shared_ptr<const BuffRow>>& BuffKinds::table() { return rows(); }

std::unique_ptr<Buff> BuffKinds::make(const std::shared_ptr<const BuffRow>& row) {
    KindIndex::ensure();
    if (!row) return nullptr;
    auto it = classes().find(row->className);
    if (it == classes().end()) return nullptr;
    std::unique_ptr<Buff> buff = it->second();
    if (buff) buff->row_ = row;
    return buff;
}

// Of several rows with one kind the first wins. The pointer is borrowed, so don't keep it across
// setTable.
const BuffRow* BuffKinds::rowOf(BuffType type) {
    for (const auto& r : rows())
        if (r->type == type) return r.get();
    return nullptr;
}
