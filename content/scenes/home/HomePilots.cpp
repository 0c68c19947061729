/*
 * Adds one self-playing component on an entity of its own, chosen when the scene is built, so
 * flipping the flag later changes nothing until a rebuild.
 */
#include "content/scenes/home/HomeScene.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/bot/AttractMode.h"
#include "game/bot/HomePilot.h"
#include "game/bot/PilotBot.h"

namespace content {

void addHomePilots(sd::Scene& scene) {
    if (PilotBot::flyEveryRun)
        scene.createEntity("HomePilot").addComponent<HomePilot>();
    else
        scene.createEntity("AttractMode").addComponent<AttractMode>();
}

}  // namespace content
