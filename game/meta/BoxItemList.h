#pragma once
// A holder of box items, kept with the catalogue; nothing in the game fills or reads it.
#include <memory>
#include <vector>

#include "game/meta/BoxItem.h"

struct BoxItemList {
    std::vector<std::shared_ptr<BoxItem>> boxItems;
};
