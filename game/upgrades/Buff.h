#pragma once
// One buff: the texts and icon its level-up card shows, and the entry action that changes the
// ship, its weapon, the profile or the sector when the card is chosen. Buffs have no duration
// and no state of their own: picked twice, the entry action simply runs twice. Every property
// is a constant of the class.
#include <string_view>

#include "game/upgrades/BuffType.h"

class Buff {
public:
    virtual ~Buff() = default;

    virtual BuffType type() const = 0;
    /// Shown on the card character for character (some titles end with a space).
    virtual std::string_view title() const = 0;
    virtual std::string_view content() const = 0;
    /// Index into the icons of BuffSystem (0..16).
    virtual int icon_idx() const = 0;

    /// The buff's whole effect, run once when it is installed.
    virtual void OnEnter() = 0;
    /// Buffs keep no per-frame work and undo nothing.
    virtual void OnUpdate() {}
    virtual void OnExit() {}
};
