#include "content/templates/Templates.h"

namespace content {

// The ship's bullets, coin, hit-point drop and afterimage come with the ship and its weapons.
void registerShipTemplates() {}

}  // namespace content
