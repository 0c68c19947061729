#include "content/DrawOrder.h"
#include "content/GameLayers.h"
#include "content/scenes/game/FieldLayout.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/ShipParts.h"
#include "content/templates/ShipData.h"
#include "content/templates/ShipTemplates.h"
#include "content/templates/Templates.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/flow/EntityConstant.h"
#include "game/ship/CameraManger.h"
#include "game/ship/PlayerManger.h"

namespace content {

static_assert(layout::kMainX == PlayerManger::kMainColumnX);
static_assert(layout::kTutorialX == PlayerManger::kTutorialColumnX);

namespace {

void buildCamera(GameSceneRefs& refs) {
    sd::Scene& s = *refs.scene;
    refs.camera = &s.createEntity("Main Camera");
    refs.camera->setTag("MainCamera");
    refs.camera->setPosition({layout::kMainX, 0, layout::kCameraZ});
    refs.camera->addComponent<sd::Camera>().setOrthographicSize(layout::kCameraSize);
    refs.camera->addComponent<CameraManger>();
}

void buildShipBody(GameSceneRefs& refs, const ShipData& data) {
    sd::Scene& s = *refs.scene;
    sd::Entity& ship = s.createEntity("飞船");
    refs.ship = &ship;
    ship.setTag("Player");
    ship.setLayer(defineGameLayers().player);
    ship.setPosition({layout::kMainX, -10.87f, 0});
    ship.addComponent<sd::SpriteRenderer>(sd::Sprite::load(data.skins[0]))
        .setSortingOrder(draw::kShip);
    // Code moves the ship; the body lets meteorites and patches push it, and the drag lets
    // such a push die away.
    auto& body = ship.addComponent<sd::RigidBody>();
    body.setFreezeRotation(true);
    body.setLinearDrag(4.0f);
    ship.addComponent<sd::CircleCollider>(data.shipRadius);

    PlayerManger& pm = ship.addComponent<PlayerManger>();
    refs.player = &pm;
    ShipTuning tuning = data.tuning;
    tuning.weapons = weaponTable();
    pm.setTuning(std::move(tuning));
    for (std::size_t i = 0; i < pm.skins.size(); ++i) pm.skins[i] = sd::Sprite::load(data.skins[i]);
    refs.camera->getComponent<CameraManger>()->player = &ship;
}

void buildShipPools(GameSceneRefs& refs) {
    PlayerManger& pm = *refs.player;
    // The bullet, coin and hit-point drop pools are set up with every other kind's
    // (PoolKinds); the ship fires the bullet kind's template.
    pm.bullet = &sd::TemplateRegistry::get(poolTemplateName(PoolType::Bullet));
    const sd::EntityTemplate& image = sd::TemplateRegistry::get(kCanyingTemplate);
    refs.addPool(PoolGroup::effect, image, 4);
    pm.canying = &image;
}

}  // namespace

// The camera, the ship with its attachments and controls, the field's edges, the audio.
void buildShipSection(GameSceneRefs& refs) {
    const ShipData& data = shipData();
    buildCamera(refs);
    buildShipBody(refs, data);
    buildShipAttachments(refs, data);
    buildShipPools(refs);
    buildShipField(refs);
    buildShipAudio(refs);
}

}  // namespace content
