/*
 * Hangs the ship's child entities on it: muzzle points, shadow, exhaust trail, shield, hat, gear,
 * muzzle flash, texts and two trigger sensors. Much of the tuning comes from ShipData, and
 * PlayerManger receives pointers to the parts it is to drive. Parts that show only at times are
 * built once and left inactive. Both refs.ship and refs.player must be set beforehand, as they are
 * dereferenced straight away.
 */
#include "content/DrawOrder.h"
#include "content/GameLayers.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/ShipParts.h"
#include "content/templates/ShipData.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/ship/AutoTrackBullet.h"
#include "game/ship/PlayerGear.h"
#include "game/ship/PlayerManger.h"
#include "game/ship/ZuliJiance.h"

namespace content {

namespace {

// The position is relative to the parent, so whatever is built this way travels with the ship.
sd::Entity& child(sd::Entity& parent, const char* name, sd::Vec3 local) {
    sd::Entity& e = parent.scene().createEntity(name, &parent);
    e.setLocalPosition(local);
    return e;
}

sd::SpriteRenderer& sprite(sd::Entity& e, const char* art, int order) {
    auto& r = e.addComponent<sd::SpriteRenderer>(sd::Sprite::load(art));
    r.setSortingOrder(order);
    return r;
}

sd::TextMesh& label(sd::Entity& e, float size) {
    auto& t = e.addComponent<sd::TextMesh>();
    t.setSize(size);
    t.setSortingOrder(draw::kText);
    return t;
}

void buildTrail(sd::Entity& ship, PlayerManger& pm, const ShipData& d) {
    sd::Entity& e = child(ship, "尾焰", {0, -0.93f, 0});
    auto& p = e.addComponent<sd::ParticleEmitter>();
    sd::ParticleSettings& s = p.settings();
    s.duration = d.tuning.trailDuration;
    s.startLifetime = d.tuning.trailLifetime;
    s.startSpeed = {2.2f, 4.5f};
    // Sizes run from 70 percent of trailSize up to trailSize: a value of 1 gives particles between
    // 0.7 and 1.
    s.startSize = {d.trailSize * 0.7f, d.trailSize};
    s.startColor = sd::Color::rgb8(0x3d, 0xe0, 0xff);
    s.startColorAlt = sd::Color::rgb8(0xbf, 0xf6, 0xff);
    s.randomColor = true;
    // The end alpha is 0, so a particle fades out instead of vanishing abruptly when its lifetime
    // ends.
    s.colorOverLifetimeEnd = sd::Color(1, 1, 1, 0);
    s.sizeOverLifetimeEnd = 0.2f;
    s.rateOverTime = d.trailRate;
    // Simulated in world space, so emitted particles stay behind as the ship moves; in local space
    // they would be dragged along and leave no trail.
    s.simulationSpace = sd::SimulationSpace::World;
    s.shapeDirection = {0, -1};
    s.shapeAngle = 24;
    s.shapeRadius = 0.1f;
    p.setSortingOrder(draw::kTrail);
    pm.particleSystem = &p;
}

// Each sensor is a child of its own because it needs its own layer and radius. Both colliders are
// triggers, so they report overlaps without pushing anything.
void buildSensors(sd::Entity& ship, const ShipData& d) {
    const GameLayers& layers = defineGameLayers();
    sd::Entity& range = child(ship, "瞄准范围", {});
    range.setLayer(layers.sensor);
    range.addComponent<sd::CircleCollider>(d.aimRange).setIsTrigger(true);
    range.addComponent<AutoTrackBullet>();

    sd::Entity& drag = child(ship, "阻力检测", {});
    drag.setLayer(layers.sensor);
    drag.addComponent<sd::CircleCollider>(d.zuliJianceRadius).setIsTrigger(true);
    drag.addComponent<ZuliJiance>();
}

}  // namespace

void buildShipAttachments(GameSceneRefs& refs, const ShipData& d) {
    sd::Entity& ship = *refs.ship;
    PlayerManger& pm = *refs.player;

    // Muzzles: their up axis is the direction of fire (the tail's too: the tail gun's bullet
    // is sent backwards by its offset).
    child(ship, "子弹发射点", d.muzzle);
    child(ship, "特殊子弹发射点", d.specialMuzzle);
    child(ship, "子弹发射点尾部", d.tailMuzzle);

    sd::Entity& shadow = child(ship, "影子", {});
    // The first skin's art serves as the silhouette, tinted nearly black at 55 percent opacity, so
    // the skins list must not be empty.
    sprite(shadow, d.skins[0].c_str(), draw::kShadows).setColor({0.0f, 0.02f, 0.08f, 0.55f});
    pm.shadow = &shadow;

    buildTrail(ship, pm, d);

    sd::Entity& shield = child(ship, "护盾", {});
    sprite(shield, "ship/shield.svg", draw::kShipParts);
    shield.setActive(false);
    pm.shield = &shield;

    sd::Entity& hat = child(ship, "帽子", {0, 0.2f, 0});
    // One order above the shield and the gear, so the hat is drawn over them where they overlap.
    pm.HitSpriteRenderer = &sprite(hat, "ship/hat.svg", draw::kShipParts + 1);
    hat.setActive(false);

    sd::Entity& gear = child(ship, "齿轮", {d.gearDistance, 0, 0});
    sprite(gear, "ship/gear.svg", draw::kShipParts);
    auto& orbit = gear.addComponent<PlayerGear>();
    orbit.target = &ship;
    orbit.spped = d.gearSpped;
    gear.setActive(false);
    pm.Gear = &gear;

    // Sits 0.3 ahead of the muzzle on the ship's centre line: a muzzle y of 1 puts the flash at
    // 1.3.
    sd::Entity& flash = child(ship, "开火特效", {0, d.muzzle.y + 0.3f, 0});
    sprite(flash, "ship/muzzle_flash.svg", draw::kFlash);
    flash.setActive(false);
    pm.kaihuoEffect = &flash;

    sd::Entity& pop = child(ship, "弹出文字", PlayerManger::kPopRest);
    label(pop, 0.7f).setColor(sd::Color::white());
    pop.setActive(false);
    pm.playerPop = &pop;

    sd::Entity& tip = child(ship, "提示文字", {0, 2.0f, 0});
    pm.tipText = &label(tip, 0.6f);
    pm.tipText->setColor(sd::Color::rgb8(0x3d, 0xe0, 0xff));

    buildSensors(ship, d);
    // Looked up by the name buildSensors gives the child, so that call must come first and both
    // strings must stay the same.
    pm.zuliJiance = ship.findChild("阻力检测");
}

}  // namespace content
