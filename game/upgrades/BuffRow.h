#pragma once
// One row of the buff table (content/data/buffs.json; BuffKinds holds the table).
#include <functional>
#include <map>
#include <string>

#include "game/upgrades/BuffType.h"

struct BuffRow {
    BuffType type = BuffType::BloodReturn;
    std::string kind;       // the enumeration's name ("Gun_bobo")
    std::string className;  // the class with the entry action ("Gun_BoBo")
    std::string title;      // shown on the card as it is (some end with a space)
    std::string content;
    int icon_idx = 0;       // into BuffSystem::iconSprites
    std::string icon;       // the art of icon_idx
    bool drawn = true;      // false: in the catalogue, never offered on a card
    // The designer's amounts of its entry action, by the names its class asks for
    // (Buff::amountKeys): {"top_speed": 9}, {"hp": 3}.
    std::map<std::string, float, std::less<>> amounts;
};
