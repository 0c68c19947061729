/*
 * Adds the parts of a run that lie beyond flying and fighting, and hands each one's pointer to the
 * managers that will use it. Sizes and places come mostly from exploration.json, read once and
 * passed down by section. The managers, areas and ship in refs are used without null checks, so
 * the earlier sections must have run; a missing HUD is tolerated. The walk area is built before
 * the astronaut, who keeps a pointer to it. Most pieces start inactive and wait for game code to
 * switch them on.
 */
#include <string>

#include "content/DataFiles.h"
#include "content/DrawOrder.h"
#include "content/GameLayers.h"
#include "content/audio/ExplorationSounds.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "content/templates/FieldKit.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/JsonReader.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/AttractOverlay.h"
#include "game/bot/AttractRun.h"
#include "game/bot/PilotBot.h"
#include "game/exploration/JumpSystem.h"
#include "game/exploration/RopeManger.h"
#include "game/exploration/SpaceMan.h"
#include "game/exploration/SpaceStation.h"
#include "game/exploration/SpaceWalkButton.h"
#include "game/flow/EntityConstant.h"
#include "game/run/GameManger.h"
#include "game/run/SectorLoopRelay.h"
#include "game/hud/UIManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace content {

namespace {

using sd::Entity;
using sd::JsonReader;
using sd::Vec3;

constexpr int kWalkAreaOrder = -5;  // under the field's pieces
// The station's core is drawn one step higher, at -7, which is still under the walk area's ring at
// -5.
constexpr int kStationOrder = -8;   // a big backdrop the ship flies over
constexpr int kWarpOrder = 6;
constexpr int kWarpLineOrder = 60;  // over everything of the world
constexpr int kTetherOrder = 25;    // under the ship

// Reads only the first two numbers and sets z to 0, which keeps every piece placed from the data
// in the plane of its parent.
Vec3 vec(const JsonReader& r) { return {r[0].asFloat(), r[1].asFloat(), 0}; }

// The width is the size the art should have in the entity's own units; a scale on the entity or
// its parents still multiplies it.
sd::SpriteRenderer& sprite(Entity& e, const std::string& art, float width, int order) {
    auto& r = e.addComponent<sd::SpriteRenderer>(spriteOfWidth(art, width));
    r.setSortingOrder(order);
    return r;
}

// The walk area: a holder the HUD moves to the ship when the walk begins, with the parking
// point, the point the signal is sent to, the small meteorites' points and the inner boundary.
Entity* buildWalkArea(GameSceneRefs& refs, const JsonReader& w) {
    sd::Scene& s = *refs.scene;
    Entity& area = s.createEntity("太空行走区域");
    const float reach = w["tetherLength"].asFloat();
    Entity& ring = s.createEntity("行走范围", &area);
    // The tether length is a radius and the sprite is sized by its full width, hence the doubling:
    // a length of 5 gives a ring 10 wide. SpaceMan gets the same number, so the drawn edge and the
    // tether's limit agree.
    sprite(ring, w["sprite"].asString(), 2.0f * reach, kWalkAreaOrder);

    Entity& inner = s.createEntity("圆内部的碰撞体", &area);
    inner.setLayer(defineGameLayers().walkBoundary);
    inner.addComponent<sd::CircleCollider>(w["innerBoundaryRadius"].asFloat());

    ChangeSpaceManSance& walk = refs.gameManger->changeSpaceManSance;
    // No position is set, so this point stays at the area's origin, which is where the ship is
    // when the area has been moved to it.
    walk.spaceShipPoint = &s.createEntity("飞船停靠点", &area);
    Entity& signalTo = s.createEntity("信号移动点", &area);
    signalTo.setLocalPosition(vec(w["signalMovePoint"]));
    walk.signalMovePoint = {&signalTo};
    // Entries already in the list would otherwise stay ahead of the new ones and upset the count
    // checked below.
    walk.smallYunshiPoints.clear();
    int n = 1;
    for (const auto& p : w["smallYunshiPoints"].elements()) {
        Entity& at = s.createEntity("小陨石点" + std::to_string(n++), &area);
        at.setLocalPosition(vec(p["at"]));
        walk.smallYunshiPoints.push_back(SmallYunshiPointInfo{&at, vec(p["heading"])});
    }
    // Checked after the loop so that too few and too many points are both reported, against the
    // key in the data file.
    if (walk.smallYunshiPoints.size() != 3) w["smallYunshiPoints"].fail("expected three points");
    area.setActive(false);
    // The HUD moves and shows the area through this pointer, so it has to be set while the area is
    // still inactive.
    if (auto* ui = refs.hud ? refs.hud->getComponent<UIManger>() : nullptr) ui->spaceManScanceCollder = &area;
    return &area;
}

// The astronaut (hidden until the pilot steps out) with its carried-signal indicator, and the
// ship's hatch it docks through.
void buildAstronaut(GameSceneRefs& refs, const JsonReader& data, Entity* walkArea) {
    sd::Scene& s = *refs.scene;
    const JsonReader a = data["spaceMan"];
    Entity& man = s.createEntity("宇航员", refs.mainArea);
    man.setLayer(defineGameLayers().astronaut);
    Entity& indicator = s.createEntity("信号指示", &man);
    // The offset is in the astronaut's local space, so the 0.7 scale set below shrinks it too:
    // 0.75 becomes 0.525 above the centre. The indicator's width shrinks in the same way.
    indicator.setLocalPosition({0, 0.75f, 0});
    sprite(indicator, a["indicator"].asString(), a["indicatorWidth"].asFloat(), draw::kShipParts);
    indicator.setActive(false);
    man.addComponent<sd::SpriteRenderer>(sd::Sprite::load("ship/spaceman.svg")).setSortingOrder(draw::kShip);
    man.setLocalScale({0.7f, 0.7f, 1});
    auto& body = man.addComponent<sd::RigidBody>();
    body.setFreezeRotation(true);
    // The stick moves the astronaut; a bump stops it rather than sending it spinning off.
    body.setLinearDrag(60.0f);
    man.addComponent<sd::CircleCollider>(a["radius"].asFloat());
    auto& sm = man.addComponent<SpaceMan>();
    // Taken from the walk area's data and not from the astronaut's own, so that one number governs
    // both the ring and the tether.
    sm.kTetherLength = data["walkArea"]["tetherLength"].asFloat();
    sm.walkArea = walkArea;
    sm.indicator = &indicator;
    sm.pickUpSound = explorationSounds().pickUp;
    man.setActive(false);
    refs.player->spaceMan = &man;
    refs.constants->spaceMan = &man;

    const JsonReader h = data["hatch"];
    // The name comes from SpaceMan's own constant, so the astronaut's code and this entity cannot
    // drift apart. As a child of the ship, the hatch follows it at a fixed offset.
    Entity& hatch = s.createEntity(SpaceMan::kHatch, refs.ship);
    hatch.setTag("Player");
    hatch.setLayer(defineGameLayers().player);
    // A trigger reports contact without pushing, so the astronaut can reach the hatch without
    // shoving the ship away.
    hatch.addComponent<sd::CircleCollider>(h["radius"].asFloat()).setIsTrigger(true);
    hatch.setLocalPosition(vec(h["offset"]));
    hatch.setActive(false);
}

void buildTether(GameSceneRefs& refs) {
    Entity& e = refs.scene->createEntity("RopeManger", refs.managers);
    auto& line = e.addComponent<sd::LineRenderer>();
    // A straight rope needs just its two ends. Their positions are not set here; that is left to
    // the component added below.
    line.setPositionCount(2);
    line.setWidth(RopeManger::kWidth);
    line.setStartColor(hud::colors::kCyan);
    line.setEndColor(hud::colors::kText);
    line.setSortingOrder(kTetherOrder);
    e.addComponent<RopeManger>().ropeSound = explorationSounds().tether;
}

// The warp device with its jump lines and lock body (hidden until a sector's goal is met).
void buildWarp(GameSceneRefs& refs, const JsonReader& w) {
    sd::Scene& s = *refs.scene;
    Entity& jump = s.createEntity("跃迁装置", refs.mainArea);
    sprite(jump, w["sprite"].asString(), w["width"].asFloat(), kWarpOrder);
    jump.addComponent<sd::CircleCollider>(w["triggerRadius"].asFloat()).setIsTrigger(true);
    auto& js = jump.addComponent<JumpSystem>();
    js.radius2 = w["radius2"].asFloat();
    // This field takes a bit mask, not a layer index, so the index has to go through maskOf first.
    js.targetLayer2 = sd::PhysicsLayers::maskOf(defineGameLayers().emeny);
    js.jumpSound = explorationSounds().jump;

    Entity& h = s.createEntity("horizontalLine", &jump);
    sprite(h, w["horizontalLine"]["sprite"].asString(), w["horizontalLine"]["width"].asFloat(), kWarpLineOrder);
    // The lines start from positions held by JumpSystem itself, which is why that component is
    // added before they are made.
    h.setLocalPosition(js.horizontalLineStart);
    h.setActive(false);
    Entity& v = s.createEntity("verticalLine", &jump);
    // A tall line: sized by its height (the art is 1 : 50).
    const float vh = w["verticalLine"]["height"].asFloat();
    // The sprite helper takes a width, so the height is divided by the art's ratio: a height of
    // 100 gives a width of 2.
    sprite(v, w["verticalLine"]["sprite"].asString(), vh / 50.0f, kWarpLineOrder);
    v.setLocalPosition(js.verticalLineStart);
    v.setActive(false);
    Entity& box = s.createEntity("boxBody", &jump);
    // One step below the two lines, at 59, so they stay visible where they cross the box.
    sprite(box, w["boxBody"]["sprite"].asString(), w["boxBody"]["width"].asFloat(), kWarpLineOrder - 1);
    box.setActive(false);
    js.horizontalLine = &h;
    js.verticalLine = &v;
    js.boxBody = &box;

    jump.setActive(false);
    refs.constants->jumpSystem = &jump;
    // The field section runs earlier and copies the constants' pointer as it stood then, so the
    // wave director must be given the device here as well. Setting the constants alone would leave
    // it with the old value.
    refs.waves->jumpSystem = &jump;
}

void buildStation(GameSceneRefs& refs, const JsonReader& st) {
    sd::Scene& s = *refs.scene;
    Entity& station = s.createEntity("空间站", refs.mainArea);
    station.setLocalPosition(vec(st["at"]));
    Entity& core = s.createEntity("nei", &station);  // the pulsing core
    // The core is created before the station's own sprite is added, but the sorting order and not
    // the creation order puts it on top.
    sprite(core, st["core"].asString(), st["coreWidth"].asFloat(), kStationOrder + 1);
    sprite(station, st["sprite"].asString(), st["width"].asFloat(), kStationOrder);
    station.addComponent<sd::CircleCollider>(st["triggerRadius"].asFloat()).setIsTrigger(true);
    auto& behaviour = station.addComponent<SpaceStation>();
    behaviour.dockSound = explorationSounds().dock;
    behaviour.nei = &core;
    refs.constants->spaceStation1 = &station;
}

// The walk button: bottom centre, over the controls, green on black like the consoles.
void buildWalkButton(GameSceneRefs& refs) {
    if (!refs.hud) return;
    using sd::ui::RectSpec;
    Entity& holder = hud::rect(*refs.hud, "出舱控制", RectSpec::fill()).entity();
    sd::ui::ButtonDef d;
    d.name = "spaceWalkButton";
    d.rect = RectSpec::at({0.5f, 0}, {176, 60}, {0, 96});
    d.color = hud::colors::kPanel;
    // The leading spaces move the text to the right, leaving room for the icon anchored at the
    // button's left edge.
    d.label = "   出舱 [E]";
    d.fontSize = 22;
    d.labelColor = hud::colors::kGreen;
    sd::ui::Button& button = sd::ui::UiFactory::button(holder, d);
    hud::image(button.entity(), "icon", RectSpec::at({0, 0.5f}, {44, 44}, {32, 0}), sd::Color::white(),
               sd::Sprite::load("exploration/spacewalk.svg"));
    // The control sits on the holder, which stays active, and not on the button, which is switched
    // off below and is only handed over as its view.
    auto& control = holder.addComponent<SpaceWalkButton>();
    control.view = &button.entity();
    control.button = &button;
    button.entity().setActive(false);
}

}  // namespace

// The sector loop's pieces: the walk area, the astronaut and tether, the warp device, the
// space station and the walk button. Runs after the HUD (it hangs the button there).
void buildExplorationSection(GameSceneRefs& refs) {
    const JsonReader data = loadData("exploration.json");
    refs.scene->createEntity("SectorLoopRelay", refs.managers).addComponent<SectorLoopRelay>();
    Entity* walkArea = buildWalkArea(refs, data["walkArea"]);
    buildAstronaut(refs, data, walkArea);
    buildTether(refs);
    buildWarp(refs, data["warp"]);
    buildStation(refs, data["station"]);
    buildWalkButton(refs);
    // Both conditions are read once, while the scene is built. The bot flies in attract runs and
    // whenever every run is to be flown, but the overlay belongs to attract runs alone.
    if (PilotBot::flyEveryRun || AttractRun::active())
        refs.scene->createEntity("PilotBot", refs.managers).addComponent<PilotBot>();
    if (AttractRun::active()) refs.scene->createEntity("AttractOverlay", refs.managers).addComponent<AttractOverlay>();
}

}  // namespace content
