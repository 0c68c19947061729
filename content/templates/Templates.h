#pragma once
// Template registration, one function per area of the game. Each area registers its real
// templates under the names of PoolTemplateNames.h (and any others it needs); the
// placeholders fill whatever kind has no real template yet.
#include "game/flow/PoolType.h"

namespace content {

/// Name of the template registered for a pooled kind ("pool.emeny", "pool.Coin", ...).
const char* poolTemplateName(PoolType type);

/// The ship's templates: bullets, coin, hit-point drop, afterimage.
void registerShipTemplates();
/// Enemies, their effects and the enemy bullet.
void registerEnemyTemplates();
/// Meteorites, map stars, patches, background pieces, signal point.
void registerFieldTemplates();
/// The collection zone's wreckage and the background's nebulae.
void registerExplorationTemplates();
/// A placeholder for every pooled kind still without a template.
void registerPlaceholderTemplates();

/// All of the above, in that order.
void registerTemplates();

}  // namespace content
