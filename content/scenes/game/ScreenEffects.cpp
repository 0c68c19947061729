// The screen's effects in a run: the full-screen glitch on the camera (off at rest) with its
// driver, the burst ring at the ship, and the behaviour that plays both for each hit taken.
#include <memory>

#include "content/DataFiles.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/templates/FieldKit.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/extras/DestoryEffect.h"
#include "game/extras/HitFeedback.h"
#include "game/extras/testnoise.h"

namespace content {

sd::Entity* buildScreenEffects(GameSceneRefs& refs) {
    if (!refs.camera) return nullptr;
    sd::Scene& s = *refs.scene;
    const sd::JsonReader data = loadData("backdrop.json")["hitGlitch"];
    auto* cam = refs.camera->getComponent<sd::Camera>();
    if (!cam) return nullptr;
    auto effect = std::make_shared<sd::PostEffect>("AnalogGlitch");
    effect->setEnabled(false);
    effect->setCoversScreen(true);  // the HUD glitches with the field
    cam->setPostEffect(effect);

    sd::Entity& glitch = s.createEntity("故障", refs.camera);
    auto& noise = glitch.addComponent<testnoise>();
    noise.mmm = effect;
    noise.verticalJump = data["verticalJump"].asFloat();
    noise.horizontalShake = data["horizontalShake"].asFloat();
    noise.scanLineJitter = data["scanLineJitter"].asFloat();
    noise.colorDrift = data["colorDrift"].asFloat();

    sd::Entity* burst = nullptr;
    if (refs.ship) {
        burst = &s.createEntity("受击光环", refs.ship);
        burst
            ->addComponent<sd::SpriteRenderer>(
                spriteOfWidth(data["burstSprite"].asString(), data["burstWidth"].asFloat()))
            .setSortingOrder(data["burstOrder"].asInt());
        burst->addComponent<DestoryEffect>();
        burst->setActive(false);
    }
    auto& feedback = s.createEntity("受击反馈", refs.managers).addComponent<HitFeedback>();
    feedback.glitch = &glitch;
    feedback.burst = burst;
    return &glitch;
}

}  // namespace content
