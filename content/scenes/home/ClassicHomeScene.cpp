#include "content/scenes/home/HomeScene.h"

#include <iterator>

#include "content/audio/HomeSounds.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "content/scenes/home/PanelKit.h"
#include "content/scenes/home/RankView.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/home/MainMenuView.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/meta/MoudleSystemView.h"
#include "game/meta/RotationImage2D.h"

using namespace sd::ui;

namespace content {

namespace {

using hud::colors::kAmber;
using hud::colors::kCyan;
using hud::colors::kGreen;
const sd::Color kDimGreen = sd::Color::rgb8(0x33, 0xff, 0x66, 110);
const sd::Color kBlack = sd::Color::rgb8(0x02, 0x08, 0x04);

// A tab on the right-hand column.
Button& tab(sd::Entity& parent, const char* n, const char* label, float y) {
    ButtonDef b;
    b.name = n;
    b.rect = RectSpec::at({1, 0.5f}, {150, 44}, {-95, y});
    b.color = sd::Color::rgb8(0x33, 0xff, 0x66, 36);
    b.label = label;
    b.fontSize = 20;
    b.labelColor = kGreen;
    return UiFactory::button(parent, b);
}

// A panel made for the current home screen, placed as a tab of this one: smaller, without its
// dim layer (the tabs stay pressable beside it), parked out of view.
sd::Entity& asTab(sd::Entity& panel) {
    if (sd::Entity* dim = panel.findChild("暗")) dim->setActive(false);
    panel.setLocalScale({0.9f, 0.9f, 1});
    panel.setLocalPosition({MainMenuView::kHiddenX, 0, 0});
    return panel;
}

}  // namespace

// The older home screen: the tab column on the right, the tab panels sliding in on the left,
// the main picture and slogan on the home tab, the robot's greeting bubble on top, and the
// loading bar that sweeps across when a run starts.
void buildClassicHomeScene(sd::Scene& scene) {
    sd::Entity& cam = scene.createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<sd::Camera>();
    scene.createEntity("RankManager").addComponent<RankManager>();

    sd::Entity& canvas = UiFactory::canvas(scene, {.name = "HomeCanvas", .match = 0.5f});
    sd::Entity& screen =
        UiFactory::image(canvas, {"screen", RectSpec::fill({10, 10}, {10, 10}), kBlack, {}, false}).entity();
    panel::outline(screen, kDimGreen);
    auto& home = screen.addComponent<MainMenuView>();

    // The home tab: the main picture, the slogan and the wallet.
    sd::Entity& homePanel =
        hud::rect(canvas, "homePanel", RectSpec::at({0.5f, 0.5f}, {700, 480}, {MainMenuView::kHiddenX, 0})).entity();
    auto& picture = hud::image(homePanel, "mainPicture", RectSpec::at({0.5f, 1}, {480, 320}, {0, -180}),
                               sd::Color::white(), sd::Sprite::load("home/main_station.svg"));
    picture.preserveAspect = true;
    panel::outline(picture.entity(), kDimGreen);
    home.mainPicture = &picture;
    for (const char* f : {"main_station.svg", "main_ship.svg", "main_planet.svg"})
        home.mainPictures.push_back(sd::Sprite::load(std::string("home/") + f));
    home.mainSlogan = &hud::text(homePanel, "mainSlogan", RectSpec::at({0.5f, 0}, {600, 70}, {0, 90}), "", 24, kGreen);
    hud::text(homePanel, "coinLabel", RectSpec::at({0.5f, 0}, {90, 30}, {-200, 30}), "金币", 18, kDimGreen);
    home.coinText = &hud::text(homePanel, "coinText", RectSpec::at({0.5f, 0}, {120, 30}, {-110, 30}), "0", 24, kAmber,
                               Alignment::MiddleLeft);
    hud::text(homePanel, "signalLabel", RectSpec::at({0.5f, 0}, {90, 30}, {40, 30}), "信号币", 18, kDimGreen);
    home.sianlCoinText = &hud::text(homePanel, "sianlCoinText", RectSpec::at({0.5f, 0}, {120, 30}, {140, 30}), "0", 24,
                                    kCyan, Alignment::MiddleLeft);
    home.homePanel = &homePanel;

    // The robot's greeting bubble, closed after 5 s (under the tab panels, which cover it when they open).
    sd::Entity& bubble =
        hud::image(canvas, "robotBubble", RectSpec::at({0.5f, 1}, {420, 56}, {-122, -44}), sd::Color::rgb8(0x02, 0x10, 0x06, 240))
            .entity();
    panel::outline(bubble, kGreen);
    auto& face = hud::image(bubble, "robotEmjoy", RectSpec::at({0, 0.5f}, {48, 48}, {32, 0}), sd::Color::white(),
                            sd::Sprite::load("home/emoji_happy.svg"));
    face.preserveAspect = true;
    home.robotText = &hud::text(bubble, "robotText", RectSpec::at({0, 0.5f}, {340, 50}, {230, 0}), "", 22, kGreen,
                                Alignment::MiddleLeft);
    home.robotBubble = &bubble;

    // The other tabs: the panels of the current home screen.
    RotationImage2D& skins = buildChangePanel(canvas);
    home.changePanel = &asTab(skins.entity());
    MoudleSystemView& modules = buildMoudlePanel(canvas);
    home.addPanel = &asTab(modules.entity());
    for (sd::Entity* p : {home.changePanel, home.addPanel})
        if (sd::Entity* back = p->findChild("返回")) home.closeButtons.push_back(back->getComponent<Button>());
    home.rankUI = &buildRankView(canvas);
    home.rankUI->entity().setLocalPosition({MainMenuView::kHiddenX, 0, 0});

    // The tab column and the start button.
    const char* const tabs[][2] = {{"homeButton", "主页"},          {"changeButton", "切换机体"},
                                   {"addButton", "强化机体"},       {"rankButton", "排行榜"},
                                   {"qiandaoButton", "每日签到"},   {"newHomeButton", "新版主界面"}};
    for (std::size_t i = 0; i < std::size(tabs); ++i)
        home.tabs.push_back(&tab(screen, tabs[i][0], tabs[i][1], 170.0f - 52.0f * static_cast<float>(i)));
    home.homeButton = home.tabs[0];
    home.changeButton = home.tabs[1];
    home.addButton = home.tabs[2];
    home.rankButton = home.tabs[3];
    home.qiandaoButton = home.tabs[4];
    home.newHomeButton = home.tabs[5];
    home.viewButtonDi =
        &UiFactory::image(screen, {"viewButtonDi", RectSpec::at({1, 0.5f}, {6, 44}, {-178, 170}), kGreen, {}, false})
             .entity();
    home.viewButtonDi->setActive(false);
    ButtonDef go;
    go.name = "startButton";
    go.rect = RectSpec::at({1, 0.5f}, {150, 64}, {-95, -190});
    go.color = kGreen;
    go.label = "> 开始";
    go.fontSize = 28;
    go.labelColor = kBlack;
    home.startButton = &UiFactory::button(screen, go);
    hud::text(screen, "keys", RectSpec::at({1, 0}, {300, 20}, {-160, 16}), "Tab / ↑↓ 选择  Enter 确认  Esc 返回", 13,
              kDimGreen);

    // The pop-up below the bottom edge, and the loading bar over everything.
    auto& pop = hud::image(canvas, "pop", RectSpec::at({0.5f, 0.5f}, {420, 36}, {0, -288.3f}), hud::colors::kPanel);
    home.pop = &pop.entity();
    home.popText = &hud::text(pop.entity(), "popText", RectSpec::fill(), "", 22, kCyan);
    home.backView = &hud::image(canvas, "backView", RectSpec::at({0, 0.5f}, {70, 560}, {0, 0}, {0, 0.5f}), kGreen).entity();
    home.loadingText = &hud::text(canvas, "loading", RectSpec::at({0.5f, 0.5f}, {400, 60}), "", 34, kBlack);
    addHomeMusic(scene);
    addHomePilots(scene);
}

}  // namespace content
