#pragma once
// The answer of "/morvu/ranklist": the leaderboard, best first, at most 50 entries. The client
// reads only `data`; a refusal shows up as a missing `data`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JsonCodec.h"
#include "game/leaderboard/RankData.h"

class UrlData {
public:
    std::string msg;
    std::int32_t code = 0;
    std::optional<std::vector<RankData>> data;
    SD_JSON_FIELDS(msg, code, data)
};
