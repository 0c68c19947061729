/*
 * Draws distinct integers, chances and weighted choices from the engine's generator. Both weighted
 * choices share weightedIndex, which turns one draw into a position; impossible requests throw.
 */
#include "game/flow/RandomUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "game/flow/MaveEnemyInfo.h"

std::vector<int> RandomUtils::rangeNums(int min, int max, int num) {
    if (num <= 0) return {};
    // Values available: the range without 0.
    long available = std::max(0L, static_cast<long>(max) - min);
    // Zero lies inside the range but can't be handed out: from [0, 5) at most four values, 1 to 4,
    // are available.
    if (min <= 0 && max > 0) --available;
    if (num > available)
        throw std::invalid_argument("rangeNums: 无法从 [" + std::to_string(min) + ", " +
                                    std::to_string(max) + ") 中取出 " + std::to_string(num) +
                                    " 个不同且不为 0 的数");
    // Unfilled slots hold 0, so the duplicate search below also rejects a drawn 0.
    std::vector<int> result(static_cast<size_t>(num), 0);
    for (int i = 0; i < num; ++i) {
        int v;
        do {
            v = sd::Random::range(min, max);
        } while (std::find(result.begin(), result.end(), v) != result.end());
        result[static_cast<size_t>(i)] = v;
    }
    return result;
}

int RandomUtils::random(int min, int max) { return sd::Random::range(min, max); }

float RandomUtils::roundTwoDecimals(float v) {
    // Under the default rounding mode 0.125 becomes 12.5, then 12, giving 0.12, while 0.375 gives
    // 0.38.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

bool RandomUtils::CoinProbability(float pro) {
    // With pro 0.3, a draw of 0.294 rounds to 0.29 and succeeds; 0.296 rounds to 0.30 and fails.
    return roundTwoDecimals(sd::Random::value01()) < pro;
}

int RandomUtils::weightedIndex(const std::vector<float>& probabilities, float draw) {
    float sum = 0.0f;
    for (size_t i = 0; i < probabilities.size(); ++i) {
        // Weights 0.2, 0.5, 0.3 with draw 0.6: the sums run 0.2, 0.7, so index 1 wins. A zero
        // weight is never picked, as it leaves the sum unchanged.
        sum += probabilities[i];
        if (sum > draw) return static_cast<int>(i);
    }
    // Reached when the list is empty or its total does not exceed the draw.
    throw ProbabilityError("Invalid probabilities");
}

int RandomUtils::ProbabilityRandom(const std::vector<int>& values,
                                   const std::vector<float>& probabilities) {
    if (values.size() != probabilities.size())
        throw ProbabilityError("Values and probabilities ars must be of the same length");
    return values[static_cast<size_t>(weightedIndex(probabilities, sd::Random::value()))];
}

PoolType RandomUtils::EnemyProbabilityRandom(const std::vector<MaveEnemyInfo>& infos) {
    std::vector<PoolType> types;
    std::vector<float> weights;
    // Both lists fill in step, so an index into the weights also fits the types.
    for (const auto& i : infos) {
        types.push_back(i.poolType);
        weights.push_back(i.createProbability);
    }
    if (types.size() != weights.size())
        throw ProbabilityError("Values and probabilities arrays must be of the same length");
    return types[static_cast<size_t>(weightedIndex(weights, sd::Random::value()))];
}
