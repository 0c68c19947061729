#include "content/scenes/home/HomeScene.h"

#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "content/scenes/home/RankView.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/home/HomeStarter.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/meta/BoxManger.h"
#include "game/meta/InitBoxArmPanel.h"
#include "game/meta/MoudleSystemView.h"
#include "game/meta/RotationImage2D.h"

using namespace sd::ui;

namespace content {

namespace {

// The box panel, the module screen and the pop-up: the home screen reaches them through its
// designer fields.
void buildPanels(sd::Entity& canvas, sd::Entity& desk, HomeStarter& starter) {
    starter.deskIcons = &desk;
    starter.BoxInfoText = &content::hud::text(desk, "BoxInfoText", RectSpec::at({0.5f, 0}, {400, 28}, {-372, 140}),
                                              "", 17, content::hud::colors::kAmber);
    starter.box = &buildBoxPanel(canvas);
    MoudleSystemView& modules = buildMoudlePanel(canvas);
    starter.addPanel = &modules.entity();
    if (sd::Entity* back = modules.entity().findChild("返回"))
        starter.addPanelClose = back->getComponent<sd::ui::Button>();
    starter.initPanel = &buildLoadoutPanel(canvas).entity();
    RotationImage2D& skins = buildChangePanel(canvas);
    starter.changePanel = &skins.entity();
    if (sd::Entity* back = skins.entity().findChild("返回"))
        starter.changePanelClose = back->getComponent<sd::ui::Button>();
    // The pop-up sits below the screen's bottom edge and slides up when it has something to say.
    auto& pop = content::hud::image(canvas, "pop", RectSpec::at({0.5f, 0.5f}, {420, 36}, {0, -288.3f}),
                                    content::hud::colors::kPanel);
    starter.pop = &pop.entity();
    starter.popText = &content::hud::text(pop.entity(), "popText", RectSpec::fill(), "", 22,
                                          content::hud::colors::kCyan);
}

}  // namespace

// A first plain home screen: the title, the pilot's wallet, the world leaderboard and a way to
// start a run.
void buildHomeScene(sd::Scene& scene) {
    sd::Entity& cam = scene.createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<sd::Camera>();

    sd::Entity& rank = scene.createEntity("RankManager");
    rank.addComponent<RankManager>();

    sd::Entity& canvas = UiFactory::canvas(scene, {.name = "HomeCanvas", .match = 0.5f});
    TextDef title;
    title.name = "标题";
    title.rect = RectSpec::at({0.5f, 0.7f}, {900, 80});
    title.text = "<color=#3de0ff>SECTOR DRIFT</color>  星区漂流";
    title.fontSize = 56;
    UiFactory::text(canvas, title);

    TextDef status;
    status.name = "主菜单";
    status.rect = RectSpec::at({0.5f, 0.45f}, {900, 150});
    status.fontSize = 26;
    status.color = sd::Color::rgb8(0x33, 0xff, 0x66);
    sd::ui::Text& statusText = UiFactory::text(canvas, status);
    auto& starter = statusText.entity().addComponent<HomeStarter>();
    starter.statusLabel = &statusText;

    // The home buttons (the desk icons): box, start, leaderboard, modules.
    sd::Entity& desk = UiFactory::rect(canvas, "deskIcons", RectSpec::fill()).entity();
    ButtonDef go;
    go.name = "startButton";
    go.rect = RectSpec::at({0.5f, 0}, {170, 64}, {0, 90});
    go.color = sd::Color::rgb8(0x33, 0xff, 0x66);
    go.label = "开始";
    go.fontSize = 28;
    go.labelColor = sd::Color::rgb8(0x02, 0x08, 0x04);
    starter.startButton = &UiFactory::button(desk, go);
    starter.startButton->onClick().addListener([&starter] { starter.startRun(); });
    ButtonDef board = go;
    board.name = "rankingButton";
    board.rect = RectSpec::at({0.5f, 0}, {170, 64}, {186, 90});
    board.label = "世界排行榜";
    UiFactory::button(desk, board).onClick().addListener([&starter] { starter.openRank(); });
    ButtonDef open = go;
    open.name = "mainMenu_openBox";
    open.rect = RectSpec::at({0.5f, 0}, {170, 64}, {-372, 90});
    open.label = "打开盒子";
    open.color = content::hud::colors::kAmber;
    starter.mainMenu_openBox = &UiFactory::button(desk, open);
    ButtonDef add = go;
    add.name = "addJitiButton";
    add.rect = RectSpec::at({0.5f, 0}, {170, 64}, {372, 90});
    add.label = "强化机体";
    add.color = content::hud::colors::kCyan;
    starter.addJitiButton = &UiFactory::button(desk, add);
    ButtonDef change = go;
    change.name = "changeJitiButton";
    change.rect = RectSpec::at({0.5f, 0}, {170, 64}, {-186, 90});
    change.label = "切换机体";
    change.color = sd::Color::rgb8(0xb0, 0x6c, 0xff);
    starter.changeJitiButton = &UiFactory::button(desk, change);
    starter.rankUI = &buildRankView(canvas);
    buildPanels(canvas, desk, starter);
}

}  // namespace content
