#pragma once
// Template registration, one function per area of the game. The pooled kinds are declared
// first (PoolKinds, from the data); each area then registers its templates under the kinds'
// template names (and any others it needs), and every kind must have found one.
#include <string>

#include "game/flow/PoolType.h"

struct PoolKind;
namespace sd {
class JsonReader;
}

namespace content {

/// Name of the template registered for a pooled kind ("pool.emeny", "pool.Coin", ...).
const char* poolTemplateName(PoolType type);

/// Declares the pooled kinds from pools.json and the pool blocks of enemies.json (once per
/// process; later calls do nothing).
void declarePoolKinds();
/// Declares one pooled kind from its pool block ({"type", "group", "size", "clearedWithWave"});
/// faults name the file and the key.
void declarePoolKind(const std::string& name, const sd::JsonReader& pool);
/// The template of an enemy kind from its enemies.json entry and the behaviour the entry names
/// (the shared body, the kind's behaviour on top); faults name the file and the key.
void registerEnemyKindTemplate(const PoolKind& kind, const sd::JsonReader& entry);
/// Throws naming the first declared kind that has no template.
void checkPoolKindTemplates();

/// The ship's templates: bullets, coin, hit-point drop, afterimage.
void registerShipTemplates();
/// Enemies, their effects and the enemy bullet.
void registerEnemyTemplates();
/// Meteorites, map stars, patches, background pieces, signal point.
void registerFieldTemplates();
/// The collection zone's wreckage and the background's nebulae.
void registerExplorationTemplates();
/// The kinds' declaration, all of the above in that order, and the check.
void registerTemplates();

}  // namespace content
