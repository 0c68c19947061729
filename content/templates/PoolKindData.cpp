// The pooled kinds, declared from the data before any template is registered: the rows of
// pools.json, then the enemy entries of enemies.json that carry a pool block (each enemy kind
// is declared next to its values). Once the templates are registered, every kind must have
// one: a kind without fails the load, naming it and the template it lacks.
#include <stdexcept>
#include <string>

#include "content/DataFiles.h"
#include "content/templates/Templates.h"
#include "engine/platform/JsonReader.h"
#include "engine/scene/EntityTemplate.h"
#include "game/flow/PoolKinds.h"

namespace content {

void declarePoolKind(const std::string& name, const sd::JsonReader& pool) {
    PoolKind k;
    k.name = name;
    k.type = static_cast<PoolType>(pool["type"].asInt());
    if (!PoolKinds::groupByName(pool["group"].asString(), k.group))
        pool["group"].fail("expected bullet, resou, patch, emeny or effect");
    k.size = pool["size"].asInt();
    k.clearedWithWave = pool["clearedWithWave"].asBool();
    try {
        PoolKinds::add(std::move(k));
    } catch (const std::invalid_argument& e) {
        pool.fail(e.what());
    }
}

void declarePoolKinds() {
    static bool done = false;  // once per process, like the data files' parse
    if (done) return;
    done = true;
    for (const sd::JsonReader& row : loadData("pools.json")["kinds"].elements())
        declarePoolKind(row["kind"].asString(), row);
    const sd::JsonReader enemies = loadData("enemies.json");
    for (const std::string& key : enemies.keys()) {
        const sd::JsonReader entry = enemies[key];
        if (entry.json().isObject() && entry.has("pool")) declarePoolKind(key, entry["pool"]);
    }
}

void checkPoolKindTemplates() {
    for (const PoolKind& k : PoolKinds::all())
        if (!sd::TemplateRegistry::find(poolTemplateName(k.type)))
            throw std::runtime_error("pooled kind " + k.name + " has no template " +
                                     poolTemplateName(k.type) +
                                     " (an enemy entry needs a \"behaviour\"; other kinds a template of their own)");
}

}  // namespace content
