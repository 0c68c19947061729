#pragma once
// What the module file holds.
#include <vector>

#include "game/profile/Moudle.h"

struct MoudleList {
    std::vector<Moudle> moudles;
    SD_JSON_FIELDS(moudles)
};
