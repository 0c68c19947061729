#pragma once
// Reading the wave table (content/data/waves.json) into the wave director's records. Every
// fault names the file and the key ("waves.json: maveinfoList[3].maxEnemyNum: ...").
#include <optional>
#include <string_view>
#include <vector>

#include "game/flow/PoolType.h"
#include "game/waves/Maveinfo.h"

namespace sd {
class JsonReader;
}

namespace content {

/// The entries of "maveinfoList", in order. Kinds are named as in the enumeration ("emeny",
/// "flashEnemy"); weights must not be negative and a wave needs at least one kind. Weights
/// adding up to less than 1 are allowed (the director's draw deals with them).
std::vector<Maveinfo> loadWaveTable(const sd::JsonReader& root);

/// A pooled kind by its enumeration name.
std::optional<PoolType> poolTypeByName(std::string_view name);

}  // namespace content
