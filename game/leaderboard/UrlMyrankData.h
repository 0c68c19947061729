#pragma once
// The answer of "/morvu/getscore": the named pilot's record (missing when the server does not
// know the name).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/JsonCodec.h"
#include "game/leaderboard/Myrank.h"

class UrlMyrankData {
public:
    std::string msg;
    std::int32_t code = 0;
    std::optional<Myrank> data;
    SD_JSON_FIELDS(msg, code, data)
};
