#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"

namespace content {

// Spawn points, the sector map and the wave table come with the waves and the map.
void buildFieldSection(GameSceneRefs&) {}

}  // namespace content
