#pragma once
// The answer of "/morvu/getRankingByName": the named pilot's place counted from 0 (shown as
// data + 1); missing when the server does not know the name.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/JsonCodec.h"

class Myranking {
public:
    std::string msg;
    std::int32_t code = 0;
    std::optional<std::int64_t> data;
    SD_JSON_FIELDS(msg, code, data)
};
