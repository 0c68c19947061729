#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Joystick.h"
#include "game/hud/UIManger.h"

namespace content {

// The HUD (its widgets come with the HUD).
void buildHudSection(GameSceneRefs& refs) {
    refs.hud = &refs.scene->createEntity("HUD");
    auto& ui = refs.hud->addComponent<UIManger>();
    // The ship's on-screen controls are the widgets the HUD shows and hides.
    if (refs.joystick) ui.fixedJoystick = &refs.joystick->entity();
    ui.attButton = refs.fireButton;
    ui.missButton = refs.missButton;
}

}  // namespace content
