#include "content/templates/Templates.h"

#include <string>

namespace content {

const char* poolTemplateName(PoolType type) {
    static std::string names[kPoolTypeCount];
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kPoolTypeCount) return "pool.?";
    if (names[i].empty()) names[i] = std::string("pool.") + poolTypeName(type);
    return names[i].c_str();
}

void registerTemplates() {
    registerShipTemplates();
    registerEnemyTemplates();
    registerFieldTemplates();
    registerExplorationTemplates();
    registerPlaceholderTemplates();
}

}  // namespace content
