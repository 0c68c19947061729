/*
 * Turns parsed JSON into wave records and rejects a bad value at the key that holds it.
 * loadWaveTable walks the list in order and passes each entry to readWave, which checks the
 * numbers, the type and the enemy kinds, looking each kind up by name.
 */
#include "content/scenes/game/WaveTable.h"

#include <string>

#include "engine/platform/JsonReader.h"
#include "game/flow/PoolKinds.h"

namespace content {

std::optional<PoolType> poolTypeByName(std::string_view name) {
    if (const PoolKind* k = PoolKinds::find(name)) return k->type;
    return std::nullopt;
}

namespace {

// The floor is the caller's, so despite the name 0 can pass: readWave demands at least 1 for the
// kill count but accepts 0 for both maximums.
int positiveInt(const sd::JsonReader& r, int min) {
    const int v = r.asInt();
    if (v < min) r.fail("expected an integer of at least " + std::to_string(min));
    return v;
}

Maveinfo readWave(const sd::JsonReader& w) {
    Maveinfo m;
    m.maveLV = w["maveLV"].asInt();
    m.needkillEnemyNum = positiveInt(w["needkillEnemyNum"], 1);
    m.maxEnemyNum = positiveInt(w["maxEnemyNum"], 0);
    m.maxYunshiNum = positiveInt(w["maxYunshiNum"], 0);
    const std::string type = w["maveType"].asString();
    if (type == "Normal")
        m.maveType = MaveType::Normal;
    else if (type == "Special")
        m.maveType = MaveType::Special;
    else
        w["maveType"].fail("expected \"Normal\" or \"Special\"");
    const sd::JsonReader kinds = w["maveEnemyinfos"];
    if (kinds.size() == 0) kinds.fail("expected at least one enemy kind");
    for (const auto& k : kinds.elements()) {
        const auto pool = poolTypeByName(k["poolType"].asString());
        // pool is dereferenced below, so this relies on fail not returning. A kind listed twice is
        // stored twice, and a weight of 0 is kept.
        if (!pool) k["poolType"].fail("unknown pooled kind");
        const float weight = k["createProbability"].asFloat();
        if (weight < 0) k["createProbability"].fail("expected a weight of 0 or more");
        m.maveEnemyinfos.emplace_back(*pool, weight);
    }
    return m;
}

}  // namespace

std::vector<Maveinfo> loadWaveTable(const sd::JsonReader& root) {
    std::vector<Maveinfo> table;
    const sd::JsonReader list = root["maveinfoList"];
    list.expectArray();
    for (const auto& w : list.elements()) table.push_back(readWave(w));
    return table;
}

}  // namespace content
