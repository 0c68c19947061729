#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/hud/UIManger.h"

namespace content {

// The HUD (its widgets come with the HUD).
void buildHudSection(GameSceneRefs& refs) {
    refs.hud = &refs.scene->createEntity("HUD");
    refs.hud->addComponent<UIManger>();
}

}  // namespace content
