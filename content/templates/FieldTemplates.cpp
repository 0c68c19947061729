/*
 * Builds the pool templates of the field's rocks, stars, patches and signal points.
 * registerFieldTemplates reads field.json once and hands the same reader to four helpers, which
 * pull out the values and register builders that hold copies of them. No entity exists until a
 * builder is called with a scene; it then returns the topmost entity it made, with any children
 * hanging under it.
 */
#include <cmath>
#include <string>
#include <vector>

#include "content/DataFiles.h"
#include "content/audio/ExplorationSounds.h"
#include "content/templates/FieldKit.h"
#include "content/templates/SignalCaption.h"
#include "content/templates/Templates.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/exploration/SigalPoint.h"
#include "game/exploration/StarPlant.h"
#include "game/extras/BackGroupEffect.h"
#include "game/extras/starBack.h"
#include "game/flow/PoolKinds.h"
#include "game/waves/SmallYunshi.h"
#include "game/waves/YunshiManger.h"

namespace content {

namespace {

// Draw order of the field's pieces (enemies are at 10).
constexpr int kStarBackOrder = -30;
constexpr int kStarOrder = -10;
constexpr int kPatchOrder = 0;
constexpr int kRockOrder = 5;
constexpr int kRockBoomOrder = 7;
constexpr int kSignalOrder = 8;

constexpr float kRockWidth = 0.95f;  // world units at scale 1 (a whole rock is 1.58 times that)
constexpr float kStarWidth = 0.1f;   // world units at scale 1; stars are scaled 16 to 25

std::vector<std::string> strings(const sd::JsonReader& r) {
    std::vector<std::string> out;
    for (const auto& e : r.elements()) out.push_back(e.asString());
    return out;
}

// Keeps the order of the paths, so lists made from parallel path lists stay parallel: a rock's
// piece i still belongs to its shape i.
std::vector<sd::Sprite> sprites(const std::vector<std::string>& paths, float width) {
    std::vector<sd::Sprite> out;
    for (const auto& p : paths) out.push_back(spriteOfWidth(p, width));
    return out;
}

// A rock's outline for its collider: an octagon a little inside the sprite (local units).
std::vector<sd::Vec2> rockOutline(float radius) {
    std::vector<sd::Vec2> pts;
    for (int i = 0; i < 8; ++i) {
        // The first corner is at 22.5 degrees and each next one 45 degrees on, so flat sides face
        // the axes. With radius 0.40 the first corner is about (0.37, 0.15), and the outline
        // reaches 0.37 along x.
        const float a = 0.3927f + 0.7854f * static_cast<float>(i);
        pts.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
}

// One record to copy into the rock builder. registerRocks overwrites every default here before a
// builder uses it.
struct RockDef {
    std::vector<std::string> shapes;
    std::vector<std::string> pieces;
    float speed = 18, runSpeed = 0.45f, autoDestroyTime = 70, HPDropPre = 0.25f;
    float scale = 1.58f;
};

void registerRocks(const sd::JsonReader& field) {
    const sd::JsonReader y = field["yunshi"];
    RockDef d;
    d.shapes = strings(y["shapes"]);
    d.pieces = strings(y["pieces"]);
    if (d.shapes.size() < 4) y["shapes"].fail("expected at least four meteorite shapes");
    // Equal lengths make an index into one list valid in the other, so a broken rock can show the
    // half that matches its shape.
    if (d.pieces.size() != d.shapes.size()) y["pieces"].fail("expected one broken half per shape");
    d.speed = y["speed"].asFloat();
    d.runSpeed = y["runSpeed"].asFloat();
    d.autoDestroyTime = y["autoDestroyTime"].asFloat();
    d.HPDropPre = y["HPDropPre"].asFloat();
    d.scale = y["scale"].asFloat();
    // The negated test turns away zero, negatives and NaN alike; d.scale <= 0 would let NaN
    // through.
    if (!(d.scale > 0)) y["scale"].fail("expected a number above 0");
    const std::string boom = y["explosion"].asString();
    const auto buildRock = [d, boom](sd::Scene& s) -> sd::Entity& {
        sd::Entity& e = s.createEntity("陨石");
        e.setTag("yunshi");
        const float rest = d.scale;
        e.setLocalScale({rest, rest, rest});
        e.addComponent<sd::SpriteRenderer>().setSortingOrder(kRockOrder);
        // The burst is a child of the rock, so its 0.9 width is in the rock's local units: at
        // scale 1.58 it spans about 1.42 world units.
        sd::Entity& burst = s.createEntity("爆炸", &e);
        burst.addComponent<sd::SpriteRenderer>(spriteOfWidth(boom, 0.9f))
            .setSortingOrder(kRockBoomOrder);
        // Moved by its own steps only: the ship bounces off it, it never
        // gets pushed.
        auto& body = e.addComponent<sd::RigidBody>();
        body.setFreezePosition(true, true);
        body.setFreezeRotation(true);
        // 0.40 is less than half of kRockWidth (0.475), which leaves the drawn edge just outside
        // the collider. Both are local, so at scale 1.58 they grow together, to about 0.63 and
        // 0.75.
        e.addComponent<sd::PolygonCollider>(rockOutline(0.40f));
        auto& rock = e.addComponent<YunshiManger>();
        rock.shapes = sprites(d.shapes, kRockWidth);
        rock.pieceShapes = sprites(d.pieces, kRockWidth);
        rock.speed = d.speed;
        rock.runSpeed = d.runSpeed;
        rock.autoDestroyTime = d.autoDestroyTime;
        rock.HPDropPre = d.HPDropPre;
        rock.restScale = d.scale;
        return e;
    };
    sd::TemplateRegistry::add(poolTemplateName(PoolType::newYunshi), buildRock);
    // The other meteorite kind no wave names: the same rock, in a pool of its own.
    sd::TemplateRegistry::add(poolTemplateName(PoolType::yunshi), buildRock);

    const sd::JsonReader sy = field["smallYunshi"];
    const float spin = sy["speed"].asFloat();
    const float drift = sy["runSpeed"].asFloat();
    const float scale = sy["scale"].asFloat();
    const std::string look = sy["sprite"].asString();
    sd::TemplateRegistry::add(poolTemplateName(PoolType::smallYunshi),
                              [=](sd::Scene& s) -> sd::Entity& {
                                  sd::Entity& e = s.createEntity("小陨石");
                                  e.setTag("yunshi");
                                  e.setLocalScale({scale, scale, 1});
                                  e.addComponent<sd::SpriteRenderer>(spriteOfWidth(look, 0.7f))
                                      .setSortingOrder(kRockOrder);
                                  auto& body = e.addComponent<sd::RigidBody>();
                                  body.setFreezePosition(true, true);
                                  body.setFreezeRotation(true);
                                  e.addComponent<sd::CircleCollider>(0.3f);
                                  auto& rock = e.addComponent<SmallYunshi>();
                                  rock.speed = spin;
                                  rock.runSpeed = drift;
                                  return e;
                              });
}

void registerStars(const sd::JsonReader& field) {
    const auto looks = strings(field["star"]["sprites"]);
    if (looks.size() < 4) field["star"]["sprites"].fail("expected at least four star sprites");
    const float capture = field["star"]["captureRadius"].asFloat();
    sd::TemplateRegistry::add(poolTemplateName(PoolType::Star), [=](sd::Scene& s) -> sd::Entity& {
        sd::Entity& e = s.createEntity("星球");
        e.setTag("star");
        e.addComponent<sd::SpriteRenderer>().setSortingOrder(kStarOrder);
        e.addComponent<sd::CircleCollider>(capture).setIsTrigger(true);
        // At 0.1 wide, scales of 16 to 25 give stars 1.6 to 2.5 world units across. This builder
        // does not set that scale.
        e.addComponent<StarPlant>().sprites = sprites(looks, kStarWidth);
        return e;
    });

    const auto backs = strings(field["starBack"]["sprites"]);
    const float backWidth = field["starBack"]["width"].asFloat();
    const sd::JsonReader glowData = loadData("backdrop.json")["glow"];
    // Loaded once here and then copied into each distant star, unlike the other looks in these
    // templates, which are loaded from their paths on each build.
    std::vector<sd::Sprite> glowLooks;
    for (const auto& g : glowData["sprites"].elements())
        glowLooks.push_back(spriteOfWidth(g.asString(), glowData["width"].asFloat()));
    // At least four must be present; more are accepted. The builder's use of glowLooks[0] relies
    // on this list not being empty.
    if (glowLooks.size() < 4) glowData["sprites"].fail("expected four glow sprites");
    sd::TemplateRegistry::add(
        poolTemplateName(PoolType::StarBack), [=](sd::Scene& s) -> sd::Entity& {
            sd::Entity& e = s.createEntity("背景星");
            // Each distant star gets a look when the pool makes it (a draw the run's random
            // sequence has always had), and its own pick on its first frame (starBack).
            const auto& pick =
                backs[static_cast<size_t>(sd::Random::range(0, static_cast<int>(backs.size())))];
            e.addComponent<sd::SpriteRenderer>(spriteOfWidth(pick, backWidth))
                .setSortingOrder(kStarBackOrder);
            auto& look = e.addComponent<starBack>();
            for (const auto& b : backs) look.sprites.push_back(spriteOfWidth(b, backWidth));
            // Behind it, a glow that breathes out now and then.
            sd::Entity& glow = s.createEntity("呼吸光", &e);
            // That is -31: below its own star and every other distant one, since they share one
            // order.
            glow.addComponent<sd::SpriteRenderer>(glowLooks[0]).setSortingOrder(kStarBackOrder - 1);
            glow.addComponent<BackGroupEffect>().sprites = glowLooks;
            return e;
        });
}

void registerPatches(const sd::JsonReader& field) {
    const sd::JsonReader p = field["patches"];
    const PoolType kinds[] = {PoolType::Patch1, PoolType::Patch2, PoolType::Patch3,
                              PoolType::Patch4};
    for (PoolType kind : kinds) {
        const sd::JsonReader k = p[poolTypeName(kind)];
        const std::string name = k["name"].asString();
        const std::string look = k["sprite"].asString();
        // Only size.x scales the sprite; the height follows the art's proportions. size.y counts
        // for the box collider alone, so it should match the height actually drawn.
        const sd::Vec2 size{k["size"][0].asFloat(), k["size"][1].asFloat()};
        const bool round = k["round"].asBool();
        // The captured locals are fresh on each turn of the loop, so every kind keeps its own
        // values. For a size of 2 by 1, a round patch gets a circle of radius 0.8 (the half-width
        // is 1) and any other a box of 1.7 by 0.85.
        sd::TemplateRegistry::add(poolTemplateName(kind), [=](sd::Scene& s) -> sd::Entity& {
            sd::Entity& e = s.createEntity(name);
            e.setTag("patch");
            e.addComponent<sd::SpriteRenderer>(spriteOfWidth(look, size.x))
                .setSortingOrder(kPatchOrder);
            // The collider sits a little inside the drawing, so grazing the glow is no bump.
            if (round)
                e.addComponent<sd::CircleCollider>(0.4f * size.x);
            else
                e.addComponent<sd::BoxCollider>(size * 0.85f);
            return e;
        });
    }
}

void registerSignalPoint(const sd::JsonReader& field) {
    const sd::JsonReader sp = field["signalPoint"];
    const std::string look = sp["sprite"].asString();
    const float radius = sp["radius"].asFloat();
    const float flightScale = sp["flightScale"].asFloat();
    const float spin = sp["speed"].asFloat();
    const float drift = sp["runSpeed"].asFloat();
    const sd::JsonReader g = field["signalGuardPoints"];
    const std::string guardName = g["name"].asString();
    const sd::Vec2 guardParent{g["parent"][0].asFloat(), g["parent"][1].asFloat()};
    std::vector<sd::Vec2> guards;
    for (const auto& e : g["points"].elements()) guards.push_back({e[0].asFloat(), e[1].asFloat()});
    sd::TemplateRegistry::add(
        poolTemplateName(PoolType::SignalPoint), [=](sd::Scene& s) -> sd::Entity& {
            // The parent, the signal source itself (tag, collider, and its glowing sprite), and
            // the guard places round it.
            sd::Entity& root = s.createEntity("信号点");
            sd::Entity& source = s.createEntity("信号源", &root);
            source.setTag("signalPoint");
            source.setLocalScale({flightScale, flightScale, 1});
            source.addComponent<sd::CircleCollider>(radius).setIsTrigger(true);
            auto& point = source.addComponent<SigalPoint>();
            point.speed = spin;
            point.runSpeed = drift;
            point.scanSound = explorationSounds().scan;
            sd::Entity& glow = s.createEntity("信号光", &source);
            // Diameter plus 0.2, so the glow reaches 0.1 past the trigger on each side: a radius
            // of 1 is drawn 2.2 wide, before the source's flightScale, which both share.
            glow.addComponent<sd::SpriteRenderer>(spriteOfWidth(look, 2.0f * radius + 0.2f))
                .setSortingOrder(kSignalOrder);
            point.glow = &glow;
            // The group hangs from the root and not from the source, so flightScale does not
            // change the guards' distances. A parent at (1, 0) with a point at (2, 3) puts the
            // guard place at (3, 3) from the root.
            sd::Entity& group = s.createEntity(guardName, &root);
            group.setLocalPosition({guardParent.x, guardParent.y, 0});
            // Declared inside the builder, so numbering restarts at 1 for each signal point and
            // follows the order of the data.
            int n = 1;
            for (sd::Vec2 at : guards)
                s.createEntity("守卫点" + std::to_string(n++), &group)
                    .setLocalPosition({at.x, at.y, 0});
            buildSignalCaption(s, root, source);
            // Returning the root lets the whole group be handled as one, while the tag and trigger
            // stay on the source child; a contact therefore concerns the source, not this entity.
            return root;
        });
}

}  // namespace

// Run this before registerPlaceholderTemplates, which fills in only those names that have no
// template yet.
void registerFieldTemplates() {
    const sd::JsonReader field = loadData("field.json");
    registerRocks(field);
    registerStars(field);
    registerPatches(field);
    registerSignalPoint(field);
}

}  // namespace content
