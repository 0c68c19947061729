#include "content/templates/Templates.h"

namespace content {

// Meteorites and the sector map's pieces come with the waves and the map.
void registerFieldTemplates() {}

}  // namespace content
