#pragma once
// The game's random draws, all through the engine's one seeded generator.
#include <stdexcept>
#include <vector>

#include "game/flow/PoolType.h"

struct MaveEnemyInfo;

/// Raised by the weighted choices; the caller's operation ends there.
class ProbabilityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RandomUtils {
public:
    /// `num` distinct integers from [min, max), never 0 (spawn points never use a group's
    /// parent at index 0), in random order. Asking for more values than the range holds
    /// without 0 throws std::invalid_argument instead of searching forever.
    static std::vector<int> rangeNums(int min, int max, int num);
    /// Uniform integer with min <= result < max.
    static int random(int min, int max);
    /// True with chance `pro`: a draw in [0, 1) rounded to two decimals (halves to even) < pro.
    static bool CoinProbability(float pro);
    /// Weighted choice of one of `values`; see the weighted draw rule in the .cpp.
    static int ProbabilityRandom(const std::vector<int>& values, const std::vector<float>& probabilities);
    static PoolType EnemyProbabilityRandom(const std::vector<MaveEnemyInfo>& maveEnemyInfos);

    /// The shared rule: cumulative weights, one draw in [0, 1], the first position whose sum
    /// exceeds the draw. Exposed for tests with a given draw.
    static int weightedIndex(const std::vector<float>& probabilities, float draw);
    /// Two-decimal rounding with halves to the even neighbour.
    static float roundTwoDecimals(float v);
};
