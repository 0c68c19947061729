/*
 * Gives each pooled kind its template name and runs registration in the order it depends on: kinds
 * declared first, areas next, the check last.
 */
#include "content/templates/Templates.h"

#include <map>
#include <string>

#include "game/flow/PoolKinds.h"

namespace content {

const char* poolTemplateName(PoolType type) {
    static std::map<PoolType, std::string> names;
    auto it = names.find(type);
    // An entry is replaced only when the kind's name has changed, because replacing it can
    // invalidate pointers already handed out.
    if (it == names.end() || it->second != std::string("pool.") + poolTypeName(type))
        it = names.insert_or_assign(type, std::string("pool.") + poolTypeName(type)).first;
    return it->second.c_str();
}

void registerTemplates() {
    declarePoolKinds();
    registerShipTemplates();
    registerEnemyTemplates();
    registerFieldTemplates();
    registerExplorationTemplates();
    checkPoolKindTemplates();
}

}  // namespace content
