#include "content/templates/Templates.h"

namespace content {

// Enemies, their effects and bullets come with the enemies.
void registerEnemyTemplates() {}

}  // namespace content
