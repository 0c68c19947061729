#include "content/scenes/game/FieldLayout.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/ship/CameraManger.h"
#include "game/ship/PlayerManger.h"

namespace content {

// The camera and the ship (its looks, weapons and attachments come with the ship).
void buildShipSection(GameSceneRefs& refs) {
    sd::Scene& s = *refs.scene;
    refs.camera = &s.createEntity("Main Camera");
    refs.camera->setTag("MainCamera");
    refs.camera->setPosition({layout::kMainX, 0, layout::kCameraZ});
    auto& cam = refs.camera->addComponent<sd::Camera>();
    cam.setOrthographicSize(layout::kCameraSize);
    refs.camera->addComponent<CameraManger>();

    refs.ship = &s.createEntity("飞船");
    refs.ship->setTag("Player");
    refs.ship->setPosition({layout::kMainX, -10.87f, 0});
    refs.player = &refs.ship->addComponent<PlayerManger>();
    for (const char* muzzle : {"子弹发射点", "特殊子弹发射点", "子弹发射点尾部"}) s.createEntity(muzzle, refs.ship);
}

}  // namespace content
