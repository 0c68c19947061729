#pragma once
// The items to apply at the start of the next run (the pre-run pick). One instance for the
// whole process, so the list survives the change to the game scene.
#include <memory>
#include <vector>

#include "game/meta/BoxItem.h"

class AwakeBoxItemManger {
public:
    std::vector<std::shared_ptr<BoxItem>> boxItems;

    static AwakeBoxItemManger& Instance();
    void setInit(std::shared_ptr<BoxItem> item) { boxItems.push_back(std::move(item)); }
};
