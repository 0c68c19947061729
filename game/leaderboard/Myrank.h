#pragma once
// The pilot's own leaderboard record: name, best score and place counted from 0. The place the
// own-score answer carries is replaced on the client by the place answer (Myranking); -1 means
// the place is not known (no answer arrived).
#include <cstdint>
#include <string>

#include "engine/platform/JsonCodec.h"

class Myrank {
public:
    std::string id;
    std::string name;
    std::int32_t score = 0;
    std::int64_t ranking = -1;
    SD_JSON_FIELDS(id, name, score, ranking)
};
