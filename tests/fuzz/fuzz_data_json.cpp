// The designer data's JSON reader: parsing, navigation with typed access (every fault must be
// a JsonError naming the key, never a crash), writing back (what was read reads back equal),
// and the wave table's, the ship's, the bullets', the weapon table's and the enemies' loaders on whatever the document
// holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/scenes/game/WaveTable.h"
#include "content/templates/EnemyTuning.h"
#include "content/templates/ShipData.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"
#include "game/flow/PoolKinds.h"

namespace {

void walk(const sd::JsonReader& r, int depth) {
    if (depth > 64) return;
    try { (void)r.asInt(); } catch (const sd::JsonError&) {}
    try { (void)r.asDouble(); } catch (const sd::JsonError&) {}
    try { (void)r.asString(); } catch (const sd::JsonError&) {}
    try { (void)r.asBool(); } catch (const sd::JsonError&) {}
    const sd::Json& j = r.json();
    if (j.isArray()) {
        for (const auto& e : r.elements()) walk(e, depth + 1);
    } else if (j.isObject()) {
        for (const auto& k : r.keys()) walk(r[k], depth + 1);
        try { (void)r["maxEnemyNum"].asInt(); } catch (const sd::JsonError&) {}
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A few kinds for the wave table to name (the game declares its kinds from its data).
    static const bool kinds = [] {
        PoolKinds::add({PoolType::emeny, "emeny", PoolGroup::emeny, 1, true});
        PoolKinds::add({PoolType::flashEnemy, "flashEnemy", PoolGroup::emeny, 1, true});
        return true;
    }();
    (void)kinds;
    // And a few bullet kinds for the weapon table to name.
    static const content::BulletData bullets = [] {
        content::BulletData b;
        b.kinds[0].name = "player";
        b.kinds[1].bulletType = BulletType::emeny;
        b.kinds[1].name = "emeny";
        return b;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        sd::JsonReader root = sd::JsonReader::parseText(text, "fuzz.json");
        walk(root, 0);
        // Written and read again, the document is the same.
        const sd::Json again = sd::Json::parse(root.json().dump());
        if (!(again == root.json())) {
            // NaN never compares equal; anything else is a fault.
            if (root.json().dump() != again.dump()) std::abort();
        }
        (void)sd::Json::parse(root.json().dumpPretty());
        try {
            (void)content::loadWaveTable(root);
        } catch (const sd::JsonError&) {
        }
        try {
            (void)content::parseShipData(root);
        } catch (const sd::JsonError&) {
        }
        try {
            (void)content::parseWeaponTable(root, bullets);
        } catch (const sd::JsonError&) {
        }
        try {
            (void)content::parseBulletData(root);
        } catch (const sd::JsonError&) {
        }
        try {
            (void)content::parseEnemyTunings(root);
        } catch (const sd::JsonError&) {
        }
    } catch (const sd::JsonError&) {
    }
    return 0;
}
