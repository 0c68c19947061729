#include "content/DrawOrder.h"
#include "content/GameLayers.h"
#include "content/scenes/game/FieldLayout.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/flow/EntityConstant.h"
#include "game/run/GameManger.h"
#include "game/flow/PoolManger.h"
#include "game/hud/TipDialog.h"
#include "game/waves/EnemyMaveManger.h"

namespace content {

namespace {

// A tutorial barrier: a solid wall across the whole lane that stops the ship and nothing else
// (on the edge layer, so the ship's bullets and the enemies pass through it), drawn as a
// glowing red line. It opens by being switched off.
sd::Entity& barrier(GameSceneRefs& refs, const char* name, float y) {
    sd::Entity& b = refs.scene->createEntity(name, refs.tutorialArea);
    b.setLocalPosition({0, y, 0});
    b.setLayer(defineGameLayers().border);
    b.addComponent<sd::BoxCollider>(sd::Vec2{layout::kBarrierWidth, layout::kBarrierThickness});
    auto& line = b.addComponent<sd::LineRenderer>();
    line.setUseWorldSpace(false);
    line.setPositions({{-layout::kBarrierWidth / 2, 0, 0}, {layout::kBarrierWidth / 2, 0, 0}});
    line.setWidth(layout::kBarrierThickness);
    line.setColor(sd::Color::rgb8(0xff, 0x4d, 0x5a, 170));
    line.setSortingOrder(draw::kFieldLines);
    return b;
}

// The tutorial lane's walls: solid like the barriers (the ship only), drawn as one faint
// outline, so the lane reads as a corridor.
void laneWalls(GameSceneRefs& refs) {
    const float w = layout::kLaneHalfWidth, b = layout::kLaneBottomY, t = layout::kLaneTopY;
    const float thick = 1.0f;
    struct Side {
        const char* name;
        sd::Vec3 at;
        sd::Vec2 size;
    };
    const Side sides[] = {{"教程左墙", {-w - thick / 2, (b + t) / 2, 0}, {thick, t - b + 2 * thick}},
                          {"教程右墙", {w + thick / 2, (b + t) / 2, 0}, {thick, t - b + 2 * thick}},
                          {"教程底墙", {0, b - thick / 2, 0}, {2 * w + 2 * thick, thick}},
                          {"教程顶墙", {0, t + thick / 2, 0}, {2 * w + 2 * thick, thick}}};
    for (const Side& side : sides) {
        sd::Entity& e = refs.scene->createEntity(side.name, refs.tutorialArea);
        e.setLocalPosition(side.at);
        e.setLayer(defineGameLayers().border);
        e.addComponent<sd::BoxCollider>(side.size);
    }
    sd::Entity& outline = refs.scene->createEntity("教程边界线", refs.tutorialArea);
    auto& line = outline.addComponent<sd::LineRenderer>();
    line.setUseWorldSpace(false);
    line.setLoop(true);
    line.setPositions({{-w, b, 0}, {-w, t, 0}, {w, t, 0}, {w, b, 0}});
    line.setWidth(0.12f);
    line.setColor(sd::Color::rgb8(0x3d, 0xe0, 0xff, 120));
    line.setSortingOrder(draw::kFieldLines);
}

}  // namespace

// The managers, the two play areas, the launch pad, the ship's start points and the
// tutorial's pieces.
void buildRunSection(GameSceneRefs& refs) {
    sd::Scene& s = *refs.scene;
    refs.managers = &s.createEntity("Managers");
    // The pool manager comes first so its pools exist before anything else wakes.
    refs.pools = &s.createEntity("PoolManger", refs.managers).addComponent<PoolManger>();
    refs.gameManger = &s.createEntity("GameManger", refs.managers).addComponent<GameManger>();
    refs.constants = &s.createEntity("EntityConstant", refs.managers).addComponent<EntityConstant>();
    refs.waves = &s.createEntity("EnemyMaveManger", refs.managers).addComponent<EnemyMaveManger>();
    s.createEntity("TipDialog", refs.managers).addComponent<TipDialog>();

    GameManger& gm = *refs.gameManger;
    refs.mainArea = &s.createEntity("主游戏区域");
    refs.mainArea->setPosition({layout::kMainX, 0, 0});
    refs.tutorialArea = &s.createEntity("教程区域");
    refs.tutorialArea->setPosition({layout::kTutorialX, 0, 0});

    // Start points for later sectors: the holder and four points round the centre.
    gm.playerStartGamePoint = &s.createEntity("玩家开始点", refs.mainArea);
    const sd::Vec3 starts[] = {{-6, -4, 0}, {6, -4, 0}, {-6, 4, 0}, {6, 4, 0}};
    for (int i = 0; i < 4; ++i) {
        sd::Entity& p = s.createEntity("开始点" + std::to_string(i + 1), gm.playerStartGamePoint);
        p.setLocalPosition(starts[i]);
    }
    refs.constants->startGamePlayerPoint = gm.playerStartGamePoint;

    // The launch pad shown under the ship while it flies in (hidden until then).
    gm.jiChang = &s.createEntity("发射台", refs.mainArea);
    gm.jiChang->setLocalPosition({0, -10, 0});
    auto& pad = gm.jiChang->addComponent<sd::SpriteRenderer>(sd::Sprite::load("run/launchpad.svg"));
    pad.setSortingOrder(-10);  // under the ship
    gm.jiChang->setLocalScale({1.8f, 1.8f, 1});
    gm.jiChang->setActive(false);

    refs.constants->jumpSystemHelpPoint = &s.createEntity("教程跃迁点", refs.tutorialArea);
    refs.constants->jumpSystemHelpPoint->setLocalPosition({0, 30, 0});

    // The tutorial's panels, blockers, arrows and meteorite anchor.
    gm.HelpPanel1 = &s.createEntity("教程面板1", refs.tutorialArea);
    gm.HelpPanel2 = &s.createEntity("教程面板2", refs.tutorialArea);
    buildTutorialPanels(refs);
    gm.HelpPanel1->setActive(false);
    gm.HelpPanel2->setActive(false);
    gm.helpDangban = &barrier(refs, "教程挡板1", layout::kBarrier1Y);
    gm.helpDangban2 = &barrier(refs, "教程挡板2", layout::kBarrier2Y);
    laneWalls(refs);
    gm.helpJiantou = &s.createEntity("教程箭头1", refs.tutorialArea);
    gm.helpJiantou->setActive(false);
    gm.helpJiantou2 = &s.createEntity("教程箭头2", refs.tutorialArea);
    gm.helpJiantou2->setActive(false);
    gm.helpScance.yunshipostion1 = &s.createEntity("教程陨石点", refs.tutorialArea);
    gm.helpScance.yunshipostion1->setLocalPosition({3, 6, 0});
    for (int i = 1; i <= 3; ++i) {
        sd::Entity& m = s.createEntity("教程坐标" + std::to_string(i), refs.tutorialArea);
        m.setActive(i == 1);
        (i == 1 ? refs.constants->jioacheng_Zuobiao1
                : i == 2 ? refs.constants->jioacheng_Zuobiao2 : refs.constants->jioacheng_Zuobiao3) = &m;
    }
}

}  // namespace content
