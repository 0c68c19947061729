#pragma once
// One entry of the world leaderboard as the server sends it: the server's record id, the
// pilot's name and best score.
#include <cstdint>
#include <string>

#include "engine/platform/JsonCodec.h"

class RankData {
public:
    std::string id;
    std::string name;
    std::int32_t score = 0;
    SD_JSON_FIELDS(id, name, score)
};
