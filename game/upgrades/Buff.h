#pragma once
// One buff: the texts and icon its level-up card shows, and the entry action that changes the
// ship, its weapon, the profile or the sector when the card is chosen. Buffs have no duration
// and no state of their own: picked twice, the entry action simply runs twice.
//
// A catalogue buff's kind, texts and icon are its row of the buff table (BuffKinds, from
// content/data/buffs.json), handed to it when the catalogue makes it; the class itself holds
// only the entry action, and takes the action's amounts (a top speed, hit points) from the
// row's "amounts" by the names it lists in amountKeys. The table's reader insists on each. The classes outside the catalogue give theirs as constants.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/upgrades/BuffRow.h"
#include "game/upgrades/BuffType.h"

class Buff {
public:
    virtual ~Buff() = default;

    virtual BuffType type() const { return row_ ? row_->type : BuffType::Bank; }
    /// Shown on the card character for character (some titles end with a space).
    virtual std::string_view title() const { return row_ ? std::string_view(row_->title) : std::string_view(); }
    virtual std::string_view content() const {
        return row_ ? std::string_view(row_->content) : std::string_view();
    }
    /// Index into the icons of BuffSystem (0..16).
    virtual int icon_idx() const { return row_ ? row_->icon_idx : 0; }
    /// The row it was made from (nullptr for a buff made outside the catalogue).
    const BuffRow* row() const { return row_.get(); }

    /// The names of the amounts the entry action reads from its row (none by default).
    virtual std::vector<std::string> amountKeys() const { return {}; }

    /// The buff's whole effect, run once when it is installed.
    virtual void OnEnter() = 0;
    /// Buffs keep no per-frame work and undo nothing.
    virtual void OnUpdate() {}
    virtual void OnExit() {}

protected:
    /// An amount of its row; 0 for a buff made without one (the table's reader gives every
    /// catalogue row the amounts its class lists).
    float amount(std::string_view key) const {
        if (!row_) return 0.0f;
        auto it = row_->amounts.find(key);
        return it == row_->amounts.end() ? 0.0f : it->second;
    }

private:
    friend class BuffKinds;
    std::shared_ptr<const BuffRow> row_;
};
