/*
 * Turns the entries of enemies.json into entity templates for the pools. registerEnemyTemplates
 * goes through the pooled kinds, registers those whose entry names a behaviour, adds the hit
 * marker and leaves the remaining kinds to registerSpecialEnemyTemplates. The JSON is read and
 * checked at registration, and the template functions keep copies of the values for the bodies
 * they build later. A body is always put together in the same order here: shared parts, then the
 * behaviour's machine, then the tuning, which can only reach a machine that is already attached.
 */
#include <string>

#include "content/DataFiles.h"
#include "content/templates/EnemyKit.h"
#include "content/templates/EnemyTuning.h"
#include "content/templates/FieldKit.h"
#include "content/templates/Templates.h"
#include "engine/nav/NavDestinationSetter.h"
#include "engine/nav/NavFollower.h"
#include "engine/nav/NavSeeker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/EnemyKinds.h"
#include "game/enemies/HurtEffect.h"
#include "game/flow/PoolKinds.h"
#include "game/ship/BulletManger.h"

namespace content {

// Each field of EnemyDef is overwritten from the entry, so the defaults in the struct don't stand
// in for values here.
EnemyDef readEnemy(const sd::JsonReader& r) {
    EnemyDef d;
    d.name = r["name"].asString();
    d.sprite = r["sprite"].asString();
    d.width = r["width"].asFloat();
    d.HP = r["HP"].asInt();
    d.rangeOffset = r["rangeOffset"].asFloat();
    d.coinProbability = r["coinProbability"].asFloat();
    // Both ends are allowed: 0 never drops and 1 always does. A percentage such as 30 is refused.
    if (d.coinProbability < 0 || d.coinProbability > 1)
        r["coinProbability"].fail("expected a chance from 0 to 1");
    d.levelType = r["levelType"].asInt();
    d.scale = r["scale"].asFloat();
    d.moveSpeed = r["moveSpeed"].asFloat();
    d.turnSpeed = r["turnSpeed"].asFloat();
    d.keepDistance = r["keepDistance"].asFloat();
    d.box = {r["box"][0].asFloat(), r["box"][1].asFloat()};
    return d;
}

// Takes the reader of the whole file, not of one enemy's entry, since the explosion art is shared
// by the kinds.
EnemyArt readEnemyArt(const sd::JsonReader& data) {
    EnemyArt art;
    art.explosion = data["explosion"]["sprite"].asString();
    art.explosionWidth = data["explosion"]["width"].asFloat();
    art.explosionRest = data["explosion"]["restScale"].asFloat();
    return art;
}

sd::Entity& buildEnemyBody(sd::Scene& s, const EnemyDef& d, const EnemyArt& art,
                           EmenyAttribute*& record) {
    sd::Entity& e = s.createEntity(d.name);
    e.setTag("emeny");
    e.setLayer(fieldLayer("Emeny"));
    // The children inherit this scale: a body of scale 2 also doubles its explosion and the
    // distance of its launch point.
    e.setLocalScale({d.scale, d.scale, 1});
    auto& look = e.addComponent<sd::SpriteRenderer>(spriteOfWidth(d.sprite, d.width));
    look.setSortingOrder(kEnemyOrder);

    // Must be created before the launch point, because the explosion is expected as the first
    // child.
    sd::Entity& boom = s.createEntity("爆炸", &e);
    boom.addComponent<sd::SpriteRenderer>(spriteOfWidth(art.explosion, art.explosionWidth))
        .setSortingOrder(kExplosionOrder);
    // The resting size multiplies with the sprite's width: with the defaults of EnemyArt, 0.34 *
    // 0.6 = 0.204 units before the body's own scale.
    boom.setLocalScale({art.explosionRest, art.explosionRest, 1});
    boom.setActive(false);
    sd::Entity& muzzle = s.createEntity("子弹发射点", &e);
    // Ahead of the body on its local y axis, so it turns with the enemy.
    muzzle.setLocalPosition({0, 0.7f, 0});

    auto& body = e.addComponent<sd::RigidBody>();
    // Collisions may push the body but not spin it; turning is left to the path follower below.
    // The drag lets a push die away.
    body.setFreezeRotation(true);
    body.setLinearDrag(2.0f);
    e.addComponent<sd::BoxCollider>(d.box);

    e.addComponent<sd::NavSeeker>();
    auto& follow = e.addComponent<sd::NavFollower>();
    follow.maxSpeed = d.moveSpeed;
    follow.rotationSpeed = d.turnSpeed;
    // The follower counts as arrived at this distance, which is what keeps the enemy off its
    // target. The slowdown distance is the same for each kind.
    follow.endReachedDistance = d.keepDistance;
    follow.slowdownDistance = 1.0f;
    e.addComponent<sd::NavDestinationSetter>();

    auto& a = e.addComponent<EmenyAttribute>();
    // Looked up while a body is being built, so the bullet template has to be registered before
    // the first enemy is made, not before this file's registrations.
    a.bullet = &sd::TemplateRegistry::get(poolTemplateName(PoolType::Bullet));
    a.rangeOffset = d.rangeOffset;
    a.HP = d.HP;
    // Keeps the starting health beside HP, so the full value is still known after HP has changed.
    a.initHP = d.HP;
    a.coinProbability = d.coinProbability;
    a.levelType = d.levelType;
    record = &a;
    return e;
}

// Each lookup that finds nothing is skipped, so one function serves all kinds, and a body without
// a machine passes through unchanged. A new machine with its own section needs a line here. The
// bomb section is not handed out here, as it belongs to the field's bombs and not to an enemy
// body.
void applyEnemyTuning(sd::Entity& body) {
    const EnemyTunings& t = enemyTunings();
    if (auto* any = body.getComponent<FSMabstract>()) any->setBaseTuning(t.base);
    if (auto* k = body.getComponent<FSM>()) k->setTuning(t.fsm);
    if (auto* k = body.getComponent<RotateBatteryFSM>()) k->setTuning(t.rotateBattery);
    if (auto* k = body.getComponent<RayLineFSM>()) k->setTuning(t.rayLine);
    if (auto* k = body.getComponent<FlashFSM>()) k->setTuning(t.flash);
    if (auto* k = body.getComponent<BoomFSM>()) k->setTuning(t.boom);
}

namespace {

// A kind built from its entry alone: the shared body, and the behaviour the entry names
// (EnemyKinds) on top.
sd::Entity& buildWithBehaviour(sd::Scene& s, const EnemyDef& d, const EnemyArt& art,
                               const EnemyKinds::Attach& attach) {
    // Filled by buildEnemyBody before attach dereferences it.
    EmenyAttribute* a = nullptr;
    sd::Entity& e = buildEnemyBody(s, d, art, a);
    attach(e, *a);
    applyEnemyTuning(e);
    return e;
}

// The result refers to the entry held by EnemyKinds. An unknown name raises an error on the
// "behaviour" key, so the dereference is reached only when a behaviour was found.
const EnemyKinds::Attach& behaviourOf(const sd::JsonReader& entry) {
    const sd::JsonReader name = entry["behaviour"];
    const EnemyKinds::Attach* attach = EnemyKinds::find(name.asString());
    if (!attach) name.fail("no enemy behaviour registered under this name (SD_REGISTER_ENEMY)");
    return *attach;
}

}  // namespace

void registerEnemyKindTemplate(const PoolKind& kind, const sd::JsonReader& entry) {
    const EnemyArt art = readEnemyArt(loadData("enemies.json"));
    const EnemyDef def = readEnemy(entry);
    const EnemyKinds::Attach attach = behaviourOf(entry);
    // The key is optional: has() is asked first, so an entry without it counts as false.
    const bool namedByItself = entry.has("knownByName") && entry["knownByName"].asBool();
    const std::string name = namedByItself ? def.name : poolTemplateName(kind.type);
    // Captured by value, because the template runs after these locals are gone.
    sd::TemplateRegistry::add(name, [def, art, attach](sd::Scene& s) -> sd::Entity& {
        return buildWithBehaviour(s, def, art, attach);
    });
    // The alias lets the pool keep asking by kind while the template, and so its clones, carry the
    // entry's name.
    if (namedByItself) sd::TemplateRegistry::alias(poolTemplateName(kind.type), name);
}

void registerEnemyTemplates() {
    const sd::JsonReader data = loadData("enemies.json");
    const EnemyArt art = readEnemyArt(data);

    // Every pooled kind whose entry names its behaviour: the standard gunners, and any kind
    // added as a class, an entry and its art. A kind known by its name (the tutorial's boss,
    // found by its clone's name "敌人(教程BOSS)(Clone)") has its template under the entry's name,
    // and the pool finds it under the kind's name as well.
    for (const PoolKind& kind : PoolKinds::all()) {
        const auto entry = data.find(kind.name);
        // A kind without an entry, or with one that names no behaviour, is passed over without an
        // error.
        if (entry && entry->has("behaviour")) registerEnemyKindTemplate(kind, *entry);
    }

    // The hit marker: a spark and a rising text.
    const sd::JsonReader hurt = data["hurtEffect"];
    // Read into plain values before the lambda, so a bad entry fails at registration and not at
    // the first hit, and the lambda copies just these four.
    const std::string hurtSprite = hurt["sprite"].asString();
    const float hurtWidth = hurt["width"].asFloat();
    const std::string hurtText = hurt["text"].asString();
    const float hurtTextSize = hurt["textSize"].asFloat();
    sd::TemplateRegistry::add(
        poolTemplateName(PoolType::HurtEffect), [=](sd::Scene& s) -> sd::Entity& {
            sd::Entity& e = s.createEntity("HurtEffect");
            e.addComponent<sd::SpriteRenderer>(spriteOfWidth(hurtSprite, hurtWidth))
                .setSortingOrder(kMarkerOrder);
            sd::Entity& label = s.createEntity("文字", &e);
            auto& text = label.addComponent<sd::TextMesh>(hurtText);
            text.setSize(hurtTextSize);
            // One above the spark, so the text is drawn over it.
            text.setSortingOrder(kMarkerOrder + 1);
            label.setActive(false);
            e.addComponent<HurtEffect>();
            return e;
        });
    registerSpecialEnemyTemplates(data, art);
    // The enemies' bullets are the ship's bullet template (pool.Bullet) fired with an
    // enemy kind; it is registered with the ship's templates.
}

}  // namespace content
