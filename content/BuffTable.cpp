/*
 * Turns the "buffs" array into checked BuffRow values, hands them to BuffKinds, and later builds
 * the icon list from the rows held there. declareBuffKinds has to run before buffIcons, which
 * reads BuffKinds::table() and not the JSON. The checks made while reading are what let buffIcons
 * use icon_idx directly as a vector index.
 */
#include "content/BuffTable.h"

#include <map>
#include <set>
#include <string>

#include "content/DataFiles.h"
#include "engine/platform/JsonReader.h"
#include "game/upgrades/BuffKinds.h"

namespace content {

std::vector<BuffRow> readBuffTable(const sd::JsonReader& root) {
    std::vector<BuffRow> rows;
    std::set<int> types;
    std::set<std::string> kinds;
    std::map<int, std::string> icons;
    for (const sd::JsonReader& r : root["buffs"].elements()) {
        BuffRow row;
        row.type = static_cast<BuffType>(r["type"].asInt());
        if (!types.insert(static_cast<int>(row.type)).second) r["type"].fail("a number another row has");
        row.kind = r["kind"].asString();
        if (!kinds.insert(row.kind).second) r["kind"].fail("a kind another row has");
        row.className = r["class"].asString();
        // Checked before the amounts are read, because amountKeysOf below is asked by this same
        // name.
        if (!BuffKinds::hasClass(row.className))
            r["class"].fail("no buff class registered under this name (SD_REGISTER_BUFF)");
        row.title = r["title"].asString();
        row.content = r["content"].asString();
        row.icon_idx = r["icon_idx"].asInt();
        // buffIcons casts this to size_t, where a negative number would become a huge index.
        if (row.icon_idx < 0) r["icon_idx"].fail("expected an index of 0 or more");
        row.icon = r["icon"].asString();
        // emplace keeps the first row's art: icon 3 as "a" twice passes, but 3 as "a" and then as
        // "b" fails.
        auto [at, fresh] = icons.emplace(row.icon_idx, row.icon);
        if (!fresh && at->second != row.icon)
            r["icon"].fail("icon " + std::to_string(row.icon_idx) + " is " + at->second + " in an earlier row");
        row.drawn = r["drawn"].asBool();
        // Only the amounts its class reads: any other key under "amounts" is reported unknown.
        for (const std::string& key : BuffKinds::amountKeysOf(row.className))
            row.amounts[key] = r["amounts"][key].asFloat();
        rows.push_back(std::move(row));
    }
    return rows;
}

void declareBuffKinds() {
    static bool done = false;
    if (done) return;
    done = true;
    BuffKinds::setTable(readBuffTable(loadData("buffs.json")));
}

std::vector<sd::Sprite> buffIcons() {
    std::vector<sd::Sprite> icons;
    for (const auto& row : BuffKinds::table()) {
        const auto i = static_cast<std::size_t>(row->icon_idx);
        // With 2 entries and index 5 this grows to 6, leaving 2 to 4 as empty sprites.
        if (icons.size() <= i) icons.resize(i + 1);
        // Rows that share an icon load it once.
        if (!icons[i].valid()) icons[i] = sd::Sprite::load(row->icon);
    }
    return icons;
}

}  // namespace content
