#include <string>

#include "content/DataFiles.h"
#include "content/scenes/game/FieldLayout.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/WaveTable.h"
#include "content/templates/EnemyKit.h"
#include "content/templates/FieldKit.h"
#include "content/templates/Templates.h"
#include "engine/nav/NavGrid.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/JsonReader.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "game/exploration/SigalPoint.h"
#include "game/flow/EntityConstant.h"
#include "game/upgrades/KillSystemManger.h"
#include "game/waves/EnemyManger.h"
#include "game/waves/EnemyMaveManger.h"
#include "game/waves/MapManger.h"

namespace content {

namespace {

/// Path-finding cells, world units: half a ship; paths keep 0.7 from a patch's collider.
constexpr float kNavCell = 0.5f;
constexpr float kNavClearance = 0.7f;
/// The tutorial's graph: its corridor from the start up past the warp point (world units).
constexpr float kTutorialGraphWidth = 30.0f;
constexpr float kTutorialGraphHeight = 50.0f;
constexpr float kTutorialGraphCentreY = 15.0f;

/// A point group of field.json under `holder`: the parent at its place, then one child per
/// point, all placed from the field's centre.
sd::Entity* buildGroup(sd::Scene& s, sd::Entity& holder, const sd::JsonReader& g) {
    const sd::Vec3 centre = holder.position();
    sd::Entity& parent = s.createEntity(g["name"].asString(), &holder);
    parent.setPosition(centre + sd::Vec3{g["parent"][0].asFloat(), g["parent"][1].asFloat(), 0});
    int n = 1;
    for (const auto& p : g["points"].elements()) {
        sd::Entity& point = s.createEntity(g["name"].asString() + std::to_string(n++), &parent);
        point.setPosition(centre + sd::Vec3{p[0].asFloat(), p[1].asFloat(), 0});
    }
    return &parent;
}

/// The scene's one manager of a kind: the one an earlier section made, or a new one.
template <class T>
T& manager(GameSceneRefs& refs, const char* name) {
    if (T* existing = refs.scene->findComponent<T>(true)) return *existing;
    return refs.scene->createEntity(name, refs.managers).addComponent<T>();
}

// The tutorial's own signal point, behind the boss's marker and before the second barrier: a
// signal point like the sectors' ones that holds still, so a first-time pilot can reach it.
void placeTutorialSignal(GameSceneRefs& refs) {
    sd::Entity& root = sd::TemplateRegistry::get(poolTemplateName(PoolType::SignalPoint))
                           .instantiate(*refs.scene, refs.tutorialArea);
    root.setName("教程信号点");
    root.setLocalPosition({layout::kTutorialSignalX, layout::kTutorialSignalY, 0});
    sd::Entity* source = nullptr;
    for (sd::Entity* d : root.descendants(true))
        if (d->tag() == "signalPoint") source = d;
    if (!source) return;
    if (auto* point = source->getComponent<SigalPoint>()) point->runSpeed = 0.0f;
    if (refs.constants) {
        refs.constants->signalPoint1 = source;
        refs.constants->signalPointPostion = &root;
    }
}

}  // namespace

// The spawn point groups, the wave director's table, its companion, the combo counter, the
// sector map with its path-finding graph, and the field's pools.
void buildFieldSection(GameSceneRefs& refs) {
    sd::Scene& s = *refs.scene;
    applyFieldCollisionRules();
    const sd::JsonReader field = loadData("field.json");
    const sd::JsonReader groups = field["groups"];
    sd::Entity& points = s.createEntity("出生点与地图点", refs.mainArea);

    EnemyMaveManger& waves = *refs.waves;
    waves.createEnemyPoint = buildGroup(s, points, groups["createEnemyPoint"]);
    waves.createInitEnemyPoint = buildGroup(s, points, groups["createInitEnemyPoint"]);
    waves.createYunShiPoint = buildGroup(s, points, groups["createYunShiPoint"]);
    waves.jumpSystemPoint = buildGroup(s, points, groups["jumpSystemPoint"]);
    waves.jumpSystem = refs.constants ? refs.constants->jumpSystem : nullptr;
    waves.maveinfoList = loadWaveTable(loadData("waves.json"));

    auto& enemies = manager<EnemyManger>(refs, "EnemyManger");
    manager<KillSystemManger>(refs, "KillSystemManger");

    auto& map = s.createEntity("MapManger", refs.managers).addComponent<MapManger>();
    map.starPoint = buildGroup(s, points, groups["starPoint"]);
    map.patchPoint = buildGroup(s, points, groups["patchPoint"]);
    map.starBackPoint = buildGroup(s, points, groups["starBackPoint"]);
    map.signalPoint = buildGroup(s, points, groups["signalPoint"]);

    // The main field's graph: patches block it; it is baked when the map switches it on.
    sd::Entity& graph = s.createEntity("寻路网格", refs.mainArea);
    sd::NavGrid::Settings nav;
    nav.size = {2 * layout::kFieldHalfWidth, 2 * layout::kFieldHalfHeight};
    nav.cellSize = kNavCell;
    // Patches are the field's solid pieces on Default (stars are triggers and do not block).
    nav.obstacleLayers = sd::PhysicsLayers::maskOf(sd::PhysicsLayers::kDefault);
    nav.obstacleRadius = kNavClearance;
    graph.addComponent<sd::NavGrid>(nav);
    graph.setActive(false);
    map.pathGraph = &graph;

    // The tutorial's own graph (its enemies chase the ship there; nothing blocks it yet).
    sd::Entity& tutorialGraph = s.createEntity("教程寻路网格", refs.tutorialArea);
    sd::NavGrid::Settings tutorialNav = nav;
    tutorialNav.size = {kTutorialGraphWidth, kTutorialGraphHeight};
    tutorialNav.center = {0, kTutorialGraphCentreY};
    tutorialGraph.addComponent<sd::NavGrid>(tutorialNav);

    placeTutorialSignal(refs);
    placeFieldBombs(s, *refs.mainArea);
    enemies.yunshi = &sd::TemplateRegistry::get(poolTemplateName(PoolType::yunshi));
}

}  // namespace content
