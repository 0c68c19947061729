// The enemy kinds beyond the standard gunner: the flash enemy, the bomber, the laser enemy, the
// turret and the spread-shot gunner, each on the shared enemy body with its own parts; the
// bomber's blast effect; and the timed bombs of the main field.
#include <string>

#include "content/DataFiles.h"
#include "content/audio/EnemySounds.h"
#include "content/templates/EnemyKit.h"
#include "content/templates/EnemyTuning.h"
#include "content/templates/FieldKit.h"
#include "content/templates/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/JsonReader.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/enemies/BlastEffect.h"
#include "game/enemies/BoomFSM.h"
#include "game/enemies/BoomIdleState.h"
#include "game/enemies/BoomItem.h"
#include "game/enemies/EmenyAttribute.h"
#include "game/enemies/EnemyStates.h"
#include "game/enemies/FSM.h"
#include "game/enemies/FlashFSM.h"
#include "game/enemies/FlashIdleState.h"
#include "game/enemies/LineRayFSMclick.h"
#include "game/enemies/RayLineFSM.h"
#include "game/enemies/RayLineIdleState.h"
#include "game/enemies/RotateBaIdleState.h"
#include "game/enemies/RotateBatteryFSM.h"

namespace content {

namespace {

// The blast is registered and looked up through this one constant, so the bomber asks for exactly
// the name that was added.
constexpr const char* kBlastTemplate = "enemies.boomXG";

/// The layer of the enemies' sensing parts (the bomber's circle, the beam, the bombs): they
/// meet the ship and nothing else (applyFieldCollisionRules).
int triggerLayer() {
    return fieldLayer("EmenyTrigger");
}

// Reads red, green, blue and alpha by position, so the array needs all four entries. The values
// are used as they stand, without scaling from 0-255.
sd::Color colorOf(const sd::JsonReader& r) {
    return {r[0].asFloat(), r[1].asFloat(), r[2].asFloat(), r[3].asFloat()};
}

// The width is in the parent's local units. Under a scaled enemy the caller multiplies by the
// inverse scale first, as buildFlash does; buildBomb passes its widths straight, since it sets no
// scale on the bomb.
sd::Entity& spriteChild(sd::Scene& s, sd::Entity& parent, const char* name,
                        const std::string& art, float width, int order) {
    sd::Entity& e = s.createEntity(name, &parent);
    e.addComponent<sd::SpriteRenderer>(spriteOfWidth(art, width)).setSortingOrder(order);
    return e;
}

// The flash enemy's settings: the shared body plus what its dash needs. The template's lambda
// keeps a copy, so it holds no reference to the JSON.
struct FlashDef {
    EnemyDef body;
    float flashSpeed = 0;
    float contactRadius = 0;  // world units
    sd::Color trail;
};

// The bomber's settings. Registration refuses a triggerRadius greater than radius2 + 1.
struct BoomDef {
    EnemyDef body;
    float bei = 0;
    float radius2 = 0;
    float triggerRadius = 0;  // world units
};

// Registration overwrites all three fields from the data, so the defaults matter only to a
// BlastDef filled elsewhere.
struct BlastDef {
    std::string sprite;
    float width = 7;
    float seconds = 0.6f;
};

// ---------------------------------------------------------------- the flash enemy

sd::Entity& buildFlash(sd::Scene& s, const FlashDef& d, const EnemyArt& art) {
    // Passed by reference to buildEnemyBody, which supplies the attribute component that the state
    // machine is given below.
    EmenyAttribute* a = nullptr;
    sd::Entity& e = buildEnemyBody(s, d.body, art, a);
    // Multiplying a world size by this cancels the enemy's scale: at scale 2 it is 0.5, so a
    // contact radius of 1 becomes 0.5 locally and measures 1 in the world again. The scale must
    // not be 0.
    const float inv = 1.0f / d.body.scale;  // children are drawn in the enemy's scaled frame
    // The contact with the ship: a trigger circle a little wider than the body, so the dash
    // meets the ship before the hulls collide.
    e.addComponent<sd::CircleCollider>(d.contactRadius * inv).setIsTrigger(true);

    sd::Entity& trail = s.createEntity("拖尾", &e);
    // Behind the body. This offset is not multiplied by inv, so it grows with the enemy: at scale
    // 2 it lies 0.8 world units back.
    trail.setLocalPosition({0, -0.4f, 0});
    auto& sparks = trail.addComponent<sd::ParticleEmitter>();
    sd::ParticleSettings& p = sparks.settings();
    p.playOnAwake = false;
    p.looping = true;
    p.duration = 1.0f;
    // Sparks come from distance covered, not from time: a dash of 3 units leaves about 42, and an
    // enemy standing still leaves none. Since playOnAwake is off, the emitter also has to be
    // started first.
    p.rateOverTime = 0;
    p.rateOverDistance = 14;
    p.startLifetime = {0.25f, 0.4f};
    p.startSpeed = {0.1f, 0.4f};
    p.startSize = {0.3f, 0.5f};
    p.sizeOverLifetimeEnd = 0.1f;
    p.startColor = d.trail;
    p.colorOverLifetimeEnd = sd::Color::white().withAlpha(0);
    // Sparks stay where they were dropped. In local space they would be carried along with the
    // enemy and leave no trail.
    p.simulationSpace = sd::SimulationSpace::World;
    p.shapeAngle = 360;
    sparks.setSortingOrder(kEnemyOrder - 1);

    // Drawn one step above the hull, while the trail is one step below it. It starts hidden, and
    // the state machine receives the pointer to show it with.
    sd::Entity& cue = spriteChild(s, e, "蓄力", "enemies/flash_windup.svg", 1.6f * inv,
                                  kEnemyOrder + 1);
    cue.setActive(false);

    // The state machine goes on before applyEnemyTuning, which is given only the entity and can
    // reach just what is already there. Fields assigned after that call win over anything it set.
    // The other enemy builders keep the same order.
    auto& fsm = e.addComponent<FlashFSM>();
    applyEnemyTuning(e);
    fsm.attribute = a;
    // The attribute is set before the states are installed, so they never join a machine without
    // one.
    EnemyStates::install(fsm);
    fsm.flashSpeed = d.flashSpeed;
    fsm.tuowei = &trail;
    fsm.windUpCue = &cue;
    fsm.dashSound = enemySounds().flashDash;
    // Added last, once the machine's references are filled in.
    e.addComponent<FlashIdleState>();
    return e;
}

// ---------------------------------------------------------------- the bomber and its blast

sd::Entity& buildBlast(sd::Scene& s, const BlastDef& d) {
    sd::Entity& e = s.createEntity("爆炸效果");
    e.addComponent<sd::SpriteRenderer>(spriteOfWidth(d.sprite, d.width))
        .setSortingOrder(kExplosionOrder + 1);
    sd::Entity& sparkHolder = s.createEntity("火花", &e);
    auto& sparks = sparkHolder.addComponent<sd::ParticleEmitter>();
    sd::ParticleSettings& p = sparks.settings();
    // With awake play off and a time rate of 0, the passing of time alone brings out no sparks;
    // they have to be set off explicitly.
    p.playOnAwake = false;
    p.looping = false;
    p.rateOverTime = 0;
    p.startLifetime = {0.3f, 0.6f};
    p.startSpeed = {4, 9};
    p.startSize = {0.2f, 0.45f};
    p.sizeOverLifetimeEnd = 0.2f;
    p.startColor = {1.0f, 0.85f, 0.5f, 1};
    p.startColorAlt = {1.0f, 0.4f, 0.15f, 1};
    p.randomColor = true;
    p.colorOverLifetimeEnd = sd::Color::white().withAlpha(0);
    // Sparks leave at 4 to 9 units per second and are braked, so the burst opens fast and then
    // slows.
    p.drag = 2.5f;
    p.shapeAngle = 360;
    p.simulationSpace = sd::SimulationSpace::World;
    // Above the blast's own picture, which is one step lower.
    sparks.setSortingOrder(kExplosionOrder + 2);
    e.addComponent<BlastEffect>().seconds = d.seconds;
    return e;
}

sd::Entity& buildBomber(sd::Scene& s, const BoomDef& d, const EnemyArt& art) {
    EmenyAttribute* a = nullptr;
    sd::Entity& e = buildEnemyBody(s, d.body, art, a);
    const float inv = 1.0f / d.body.scale;
    // The sensing circle needs an entity of its own because an entity has a single layer: here it
    // can be on the trigger layer while the body keeps the one it was built with.
    sd::Entity& sense = s.createEntity("引爆范围", &e);
    sense.setLayer(triggerLayer());
    auto& circle = sense.addComponent<sd::CircleCollider>(d.triggerRadius * inv);

    auto& fsm = e.addComponent<BoomFSM>();
    applyEnemyTuning(e);
    fsm.attribute = a;
    EnemyStates::install(fsm);
    // Needs the blast template to be registered already; registerSpecialEnemyTemplates adds it
    // before the bomber.
    fsm.boomXG = &sd::TemplateRegistry::get(kBlastTemplate);
    fsm.aroundObjects2 = &circle;
    fsm.bei = d.bei;
    // Passed on unscaled, unlike the trigger radius, which is a collider size in the enemy's
    // scaled frame.
    fsm.radius2 = d.radius2;
    // The mask names the enemies' layer beside the player's, so the blast's targets include other
    // enemies.
    fsm.targetLayer2 = sd::PhysicsLayers::mask({"Player", "Emeny"});
    fsm.blastSound = enemySounds().blast;
    e.addComponent<BoomIdleState>();
    return e;
}

// ---------------------------------------------------------------- the laser enemy

sd::Entity& buildLaser(sd::Scene& s, const EnemyDef& d, const EnemyArt& art) {
    EmenyAttribute* a = nullptr;
    sd::Entity& e = buildEnemyBody(s, d, art, a);
    const float inv = 1.0f / d.scale;
    // The shared body must come with a child of this name, as the result is used without a null
    // check. Beam and aim line both start from this point.
    const sd::Vec3 muzzle = e.findChild("子弹发射点")->localPosition();

    // The beam: one unit long in the laser's own (unscaled) units at y scale 1, growing from
    // the muzzle forward; at rest its scale is (1, 0, 0).
    sd::Entity& beam = s.createEntity("射线", &e);
    beam.setLayer(triggerLayer());
    beam.setLocalPosition(muzzle);
    // At the beam's full x scale the glow is 0.8 units wide; the part that hurts is its bright
    // middle, half as wide.
    sd::Sprite look = sd::Sprite::load("enemies/laser_beam.svg");
    // For a picture 256 pixels high and an enemy scale of 2, inv is 0.5 and this gives 512 pixels
    // per unit: 0.5 local units, which the scale turns into 1 world unit. The beam's y scale then
    // reads directly as its length in world units.
    look.pixelsPerUnit = static_cast<float>(look.pixelRect().h) / inv;  // one world unit tall
    // With the pivot at the bottom middle, stretching y moves only the far end and the near end
    // stays at the muzzle.
    look.pivot = {0.5f, 0.0f};
    beam.addComponent<sd::SpriteRenderer>(look).setSortingOrder(kEnemyOrder - 1);
    // The box is as tall as the picture, and the offset of half its height puts its lower edge at
    // the muzzle like the pivot. At enemy scale 2 it spans 0 to 0.5 locally, so picture and hit
    // area lengthen together.
    auto& hit = beam.addComponent<sd::BoxCollider>(sd::Vec2{0.5f * inv, inv});
    hit.setOffset({0, 0.5f * inv});
    hit.setIsTrigger(true);
    beam.addComponent<LineRayFSMclick>();
    // At rest the beam is flattened to no length instead of being deactivated; the aim line below
    // is switched off with setActive.
    beam.setLocalScale({1, 0, 0});

    // The aim: a thin fading line where the next beam goes.
    sd::Entity& aim = s.createEntity("瞄准线", &e);
    auto& line = aim.addComponent<sd::LineRenderer>();
    // Local points let the line turn and move with the enemy without being rewritten.
    line.setUseWorldSpace(false);
    // The length is divided by the scale so that it matches the beam in the world: a beamLength of
    // 10 at scale 2 is 5 local units, drawn as 10.
    line.setPositions({muzzle, muzzle + sd::Vec3{0, enemyTunings().rayLine.beamLength * inv, 0}});
    line.setWidth(0.06f);
    line.setColor({1.0f, 0.25f, 0.35f, 0.5f});
    line.setSortingOrder(kEnemyOrder - 2);
    aim.setActive(false);

    auto& fsm = e.addComponent<RayLineFSM>();
    applyEnemyTuning(e);
    fsm.attribute = a;
    EnemyStates::install(fsm);
    fsm.shexian = &beam;
    fsm.aimLine = &aim;
    fsm.beamSound = enemySounds().beam;
    e.addComponent<RayLineIdleState>();
    return e;
}

// ---------------------------------------------------------------- the turret

sd::Entity& buildTurret(sd::Scene& s, const EnemyDef& d, const EnemyArt& art) {
    EmenyAttribute* a = nullptr;
    sd::Entity& e = buildEnemyBody(s, d, art, a);
    // Replaces the muzzle position that came with the shared body. The value is local, so the
    // enemy's scale applies to it.
    e.findChild("子弹发射点")->setLocalPosition({0, 0.95f, 0});
    auto& fsm = e.addComponent<RotateBatteryFSM>();
    applyEnemyTuning(e);
    fsm.attribute = a;
    EnemyStates::install(fsm);
    fsm.shotSound = enemySounds().turretShot;
    e.addComponent<RotateBaIdleState>();
    return e;
}

// ---------------------------------------------------------------- the spread-shot gunner

sd::Entity& buildSpread(sd::Scene& s, const EnemyDef& d, const EnemyArt& art) {
    // Uses the plain FSM and adds no parts or fields of its own; what sets this gunner apart comes
    // from its EnemyDef and the tuning.
    EmenyAttribute* a = nullptr;
    sd::Entity& e = buildEnemyBody(s, d, art, a);
    auto& fsm = e.addComponent<FSM>();
    applyEnemyTuning(e);
    fsm.attribute = a;
    EnemyStates::install(fsm);
    return e;
}

// ---------------------------------------------------------------- the bombs

struct BombDef {
    float width = 0;
    // readBomb accepts only 0 <= time <= endTime.
    float time = 0;
    float endTime = 0;
    float touchRadius = 0;
};

sd::Entity& buildBomb(sd::Scene& s, sd::Entity* parent, const BombDef& d) {
    sd::Entity& e = s.createEntity("炸弹", parent);
    e.setLayer(triggerLayer());
    e.addComponent<sd::SpriteRenderer>(spriteOfWidth("enemies/bomb.svg", d.width))
        .setSortingOrder(kEnemyOrder - 1);
    // The core is 40% of the bomb's width: 0.6 units on a bomb 1.5 wide.
    sd::Entity& centre =
        spriteChild(s, e, "中心", "enemies/bomb_core.svg", d.width * 0.4f, kEnemyOrder);
    const BoomItem::Tuning& tuning = enemyTunings().bomb;
    // Ring and blast are drawn at twice the blast radius because the helper takes a width: a
    // radius of 3 needs a picture 6 wide. The ring lies below the bomb, the blast above everything
    // else here.
    sd::Entity& ring = spriteChild(s, e, "范围", "enemies/bomb_ring.svg", 2 * tuning.blastRadius,
                                   kEnemyOrder - 2);
    sd::Entity& blast = spriteChild(s, e, "爆炸", "enemies/blast.svg", 2 * tuning.blastRadius,
                                    kExplosionOrder + 1);
    // Hidden until the bomb goes off; BoomItem holds the pointer.
    blast.setActive(false);
    e.addComponent<sd::CircleCollider>(d.touchRadius).setIsTrigger(true);
    auto& bomb = e.addComponent<BoomItem>();
    bomb.setTuning(tuning);
    bomb.centerSprite = centre.getComponent<sd::SpriteRenderer>();
    bomb.xuXianRange = ring.getComponent<sd::SpriteRenderer>();
    bomb.boomXiaoguo = &blast;
    bomb.time = d.time;
    bomb.endTime = d.endTime;
    bomb.armSound = enemySounds().bombArm;
    bomb.blastSound = enemySounds().blast;
    return e;
}

// Reads the settings shared by all bombs and reports a bad time against its own key. A time of 0
// and an endTime equal to time both pass; time 3 with endTime 2.5 is refused.
BombDef readBomb(const sd::JsonReader& r) {
    BombDef d;
    d.width = r["width"].asFloat();
    d.time = r["time"].asFloat();
    d.endTime = r["endTime"].asFloat();
    if (d.time < 0) r["time"].fail("expected seconds of 0 or more");
    if (d.endTime < d.time) r["endTime"].fail("expected at least the blast's time");
    d.touchRadius = r["touchRadius"].asFloat();
    return d;
}

}  // namespace

// Reads every setting up front, so a fault in the data shows at registration and not at the first
// spawn. The lambdas capture the settings and the art by value, because they can run after this
// function has returned and its locals are gone.
void registerSpecialEnemyTemplates(const sd::JsonReader& data, const EnemyArt& art) {
    const sd::JsonReader blastData = data["boomXG"];
    BlastDef blast;
    blast.sprite = blastData["sprite"].asString();
    blast.width = blastData["width"].asFloat();
    blast.seconds = blastData["seconds"].asFloat();
    sd::TemplateRegistry::add(kBlastTemplate,
                              [blast](sd::Scene& s) -> sd::Entity& { return buildBlast(s, blast); });

    // The shared body and the kind's own keys sit side by side in one entry, so readEnemy and the
    // reads below take the same object.
    const sd::JsonReader f = data["flashEnemy"];
    FlashDef flash;
    flash.body = readEnemy(f);
    flash.flashSpeed = f["flashSpeed"].asFloat();
    flash.contactRadius = f["contactRadius"].asFloat();
    flash.trail = colorOf(f["trailColor"]);
    sd::TemplateRegistry::add(poolTemplateName(PoolType::flashEnemy),
                              [flash, art](sd::Scene& s) -> sd::Entity& {
                                  return buildFlash(s, flash, art);
                              });

    const sd::JsonReader b = data["Emeny2"];
    BoomDef boom;
    boom.body = readEnemy(b);
    boom.bei = b["bei"].asFloat();
    boom.radius2 = b["radius2"].asFloat();
    boom.triggerRadius = b["triggerRadius"].asFloat();
    // Both radii are compared in world units, before any scaling. With radius2 at 3 a trigger
    // radius of 4 still passes and 4.5 fails.
    if (boom.triggerRadius > boom.radius2 + 1)
        b["triggerRadius"].fail("expected at most radius2 + 1 (the blast must reach the ship)");
    sd::TemplateRegistry::add(poolTemplateName(PoolType::Emeny2),
                              [boom, art](sd::Scene& s) -> sd::Entity& {
                                  return buildBomber(s, boom, art);
                              });

    // This kind and the two after it add no keys of their own here, so a plain EnemyDef is enough.
    const sd::JsonReader l = data["RayLineEnemy"];
    const EnemyDef laser = readEnemy(l);
    sd::TemplateRegistry::add(
        poolTemplateName(PoolType::RayLineEnemy),
        [laser, art](sd::Scene& s) -> sd::Entity& { return buildLaser(s, laser, art); });

    const EnemyDef turret = readEnemy(data["RotateBatteryEnemy"]);
    sd::TemplateRegistry::add(poolTemplateName(PoolType::RotateBatteryEnemy),
                              [turret, art](sd::Scene& s) -> sd::Entity& {
                                  return buildTurret(s, turret, art);
                              });

    const EnemyDef spread = readEnemy(data["SanDanEnemy"]);
    sd::TemplateRegistry::add(poolTemplateName(PoolType::SanDanEnemy),
                              [spread, art](sd::Scene& s) -> sd::Entity& {
                                  return buildSpread(s, spread, art);
                              });
}

// Builds the bombs straight into the field, without a template. The settings are read once and
// shared, so bombs differ only in position; an empty list of places adds none.
void placeFieldBombs(sd::Scene& s, sd::Entity& field) {
    const sd::JsonReader data = loadData("enemies.json");
    const sd::JsonReader bombs = data["bombs"];
    const BombDef def = readBomb(bombs);
    const sd::JsonReader places = bombs["places"];
    for (std::size_t i = 0; i < places.size(); ++i) {
        sd::Entity& bomb = buildBomb(s, &field, def);
        // Each place is an x, y pair relative to the field, which is the bomb's parent.
        bomb.setLocalPosition({places[i][0].asFloat(), places[i][1].asFloat(), 0});
    }
}

}  // namespace content
