/*
 * Builds the entities the ship's side of play spawns and registers a builder for each under a
 * template name. A builder creates an Entity, gives it a sprite and sorting order, then copies
 * numbers from shipData() or bulletData() into the behaviour component that will use them. Bullets
 * and pickups pass through movingTrigger and so share one physics setup, differing in radius and
 * layer; the afterimage has no body or collider.
 */
#include "content/templates/ShipTemplates.h"
#include "content/DrawOrder.h"
#include "content/GameLayers.h"
#include "content/templates/ShipData.h"
#include "content/templates/Templates.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/ship/BulletManger.h"
#include "game/ship/DropObject.h"
#include "game/ship/HPdropEntity.h"
#include "game/ship/canying.h"

namespace content {

namespace {

// A moving trigger: a dynamic body without gravity (kinematic bodies never meet the static
// edges and markers) and a circle trigger.
void movingTrigger(sd::Entity& e, float radius, int layer) {
    e.setLayer(layer);
    auto& body = e.addComponent<sd::RigidBody>();
    // With rotation frozen the physics step does not turn the body.
    body.setFreezeRotation(true);
    auto& c = e.addComponent<sd::CircleCollider>(radius);
    // A trigger reports overlaps without pushing, so bullets and pickups do not shove what they
    // touch.
    c.setIsTrigger(true);
}

}  // namespace

// The bullet of every shooter: its look, speed and lifetime come from its kind.
sd::Entity& buildBullet(sd::Scene& s, const BulletData& data) {
    const ShipData& ship = shipData();
    const GameLayers& layers = defineGameLayers();
    sd::Entity& e = s.createEntity("子弹");
    e.setTag("bullet");
    auto& look = e.addComponent<sd::SpriteRenderer>();
    look.setSortingOrder(draw::kBullets);
    // The shadow is a child of the bullet, so it travels with it; the offset below is in the
    // bullet's local frame.
    sd::Entity& shade = s.createEntity("影子", &e);
    shade.setLocalPosition({0.08f, -0.12f, 0});
    auto& shadeLook = shade.addComponent<sd::SpriteRenderer>();
    shadeLook.setColor({0, 0, 0, 0.35f});
    shadeLook.setSortingOrder(draw::kShadows);
    // Starts on the player's bullet layer. The component is handed both layer numbers further
    // down, since one template serves the shooters of both sides.
    movingTrigger(e, ship.bulletRadius, layers.playerBullet);

    auto& b = e.addComponent<BulletManger>();
    b.drag = data.drag;
    b.autoActackSprite = sd::Sprite::load(data.autoActackSprite);
    // Points at the renderer on this bullet's own child, not at a shared one.
    b.shadowSprite = &shadeLook;
    b.playerBulletLayer = layers.playerBullet;
    b.emenyBulletLayer = layers.emenyBullet;
    // One bullet carries the settings of all kinds, in the order of the table. Nothing is merged,
    // so a kind listed twice gives two entries, and an empty table leaves the list empty.
    for (const BulletKindData& k : data.kinds) {
        BulletTypeSprite t;
        t.bulletType = k.bulletType;
        t.sprite = sd::Sprite::load(k.sprite);
        t.createOffset = k.createOffset;
        t.zoomSize = k.zoomSize;
        t.destoryTime = k.destoryTime;
        t.runSpeed = k.runSpeed;
        t.roteSpeed = k.roteSpeed;
        t.side = k.side;
        t.flight = k.flight;
        t.aims = k.aims;
        t.addsShipSpeed = k.addsShipSpeed;
        t.sound = k.sound;
        t.hurt = k.hurt;
        b.bulletTypeSprites.push_back(t);
    }
    return e;
}

namespace {

sd::Entity& buildCoin(sd::Scene& s) {
    const ShipData& ship = shipData();
    sd::Entity& e = s.createEntity("金币");
    e.addComponent<sd::SpriteRenderer>(sd::Sprite::load("ship/coin.svg"))
        .setSortingOrder(draw::kPickups);
    movingTrigger(e, ship.coinRadius, defineGameLayers().pickup);
    auto& d = e.addComponent<DropObject>();
    d.speed = ship.coinSpeed;
    d.rotespeed = ship.coinRotespeed;
    return e;
}

// Assembled like the coin and on the same pickup layer, but with its own component, which also
// takes the healing amount and its delay.
sd::Entity& buildHpDrop(sd::Scene& s) {
    const ShipData& ship = shipData();
    sd::Entity& e = s.createEntity("血包");
    e.addComponent<sd::SpriteRenderer>(sd::Sprite::load("ship/hpdrop.svg"))
        .setSortingOrder(draw::kPickups);
    movingTrigger(e, ship.hpDropRadius, defineGameLayers().pickup);
    auto& d = e.addComponent<HPdropEntity>();
    d.speed = ship.hpDropSpeed;
    d.rotespeed = ship.hpDropRotespeed;
    d.healDelay = ship.hpDropDelay;
    d.heal = ship.hpDropHeal;
    return e;
}

// Only a sprite and its behaviour: without a collider the afterimage can neither be hit nor picked
// up. It starts at 70% opacity.
sd::Entity& buildCanying(sd::Scene& s) {
    const ShipData& ship = shipData();
    sd::Entity& e = s.createEntity("残影");
    auto& look = e.addComponent<sd::SpriteRenderer>(sd::Sprite::load("ship/afterimage.svg"));
    look.setSortingOrder(draw::kAfterimage);
    look.setColor({1, 1, 1, 0.7f});
    auto& image = e.addComponent<canying>();
    image.speed = ship.canyingSpeed;
    image.lifetime = ship.canyingLifetime;
    return e;
}

}  // namespace

void registerShipTemplates() {
    // Read the data now, so that a bad file stops the game at start-up with its file and key.
    (void)bulletData();
    (void)shipData();
    // The wrapper supplies the table, because a registered builder is given the scene alone. It
    // asks for bulletData() at build time instead of holding a reference.
    sd::TemplateRegistry::add(poolTemplateName(PoolType::Bullet), [](sd::Scene& s) -> sd::Entity& {
        return buildBullet(s, bulletData());
    });
    sd::TemplateRegistry::add(poolTemplateName(PoolType::Coin), buildCoin);
    sd::TemplateRegistry::add(poolTemplateName(PoolType::HPdropObject), buildHpDrop);
    // The afterimage belongs to no pooled kind, so it goes under a fixed name.
    sd::TemplateRegistry::add(kCanyingTemplate, buildCanying);
}

}  // namespace content
