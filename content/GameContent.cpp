/*
 * Fills the buff registry, then the templates, then gives the scene manager a builder for each
 * scene name, with a static flag that turns repeat calls away.
 */
#include "content/GameContent.h"

#include "content/BuffTable.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/home/HomeScene.h"
#include "content/templates/Templates.h"
#include "engine/scene/SceneManager.h"

namespace content {

void registerGameContent() {
    static bool done = false;
    if (done) return;
    done = true;
    declareBuffKinds();
    registerTemplates();
    // The builder is passed as a function, not called here.
    sd::SceneManager::registerScene("SampleScene", buildGameScene);
    sd::SceneManager::registerScene("新主界面", buildHomeScene);
}

}  // namespace content
