#include "content/scenes/home/HomeScene.h"

#include "engine/render/Camera.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/home/HomeStarter.h"
#include "game/meta/BoxManger.h"
#include "game/meta/MoudleSystemView.h"

namespace content {

namespace {

using content::hud::colors::kAmber;
using content::hud::colors::kCyan;
using content::hud::colors::kGreen;
using content::hud::colors::kPanel;
using sd::ui::RectSpec;

sd::ui::Button& homeButton(sd::Entity& parent, const std::string& name, const std::string& label, float x,
                           sd::Color color) {
    sd::ui::ButtonDef d;
    d.name = name;
    d.rect = RectSpec::at({0.5f, 0}, {180, 52}, {x, 110});
    d.color = color;
    d.label = label;
    d.fontSize = 22;
    d.labelColor = sd::Color::rgb8(0x07, 0x0b, 0x1a);
    return sd::ui::UiFactory::button(parent, d);
}

// The home screen's buttons, its box counter, its pop-up and its panels, on a UI canvas.
void buildHomeCanvas(sd::Scene& scene, HomeStarter& starter) {
    sd::Entity& canvas = sd::ui::UiFactory::canvas(scene, {.name = "HomeCanvas", .match = 0.5f});
    sd::Entity& desk = sd::ui::UiFactory::rect(canvas, "deskIcons", RectSpec::fill()).entity();
    starter.deskIcons = &desk;
    starter.startButton = &homeButton(desk, "startButton", "开始游戏", 0, kCyan);
    starter.mainMenu_openBox = &homeButton(desk, "mainMenu_openBox", "打开盒子", -220, kAmber);
    starter.addJitiButton = &homeButton(desk, "addJitiButton", "强化机体", 220, kGreen);
    starter.BoxInfoText = &content::hud::text(desk, "BoxInfoText", RectSpec::at({0.5f, 0}, {400, 28}, {-220, 156}),
                                              "", 17, kAmber);

    starter.box = &buildBoxPanel(canvas);
    MoudleSystemView& modules = buildMoudlePanel(canvas);
    starter.addPanel = &modules.entity();
    if (sd::Entity* back = modules.entity().findChild("返回"))
        starter.addPanelClose = back->getComponent<sd::ui::Button>();

    // The pop-up sits below the screen's bottom edge and slides up when it has something to say.
    auto& pop = content::hud::image(canvas, "pop", RectSpec::at({0.5f, 0.5f}, {420, 36}, {0, -288.3f}), kPanel);
    starter.pop = &pop.entity();
    starter.popText = &content::hud::text(pop.entity(), "popText", RectSpec::fill(), "", 22, kCyan);
}

}  // namespace

// A first plain home screen: the title, the pilot's wallet and a way to start a run.
void buildHomeScene(sd::Scene& scene) {
    sd::Entity& cam = scene.createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<sd::Camera>();

    sd::Entity& title = scene.createEntity("标题");
    auto& t = title.addComponent<sd::ScreenLabel>();
    t.text = "<color=#3de0ff>SECTOR DRIFT</color>  星区漂流";
    t.anchor = {0.5f, 0.3f};
    t.pivot = {0.5f, 0.5f};
    t.position = {0, 0};
    t.sizePx = 56;

    sd::Entity& menu = scene.createEntity("主菜单");
    auto& status = menu.addComponent<sd::ScreenLabel>();
    status.anchor = {0.5f, 0.6f};
    status.pivot = {0.5f, 0.5f};
    status.position = {0, 0};
    status.sizePx = 26;
    status.align = sd::TextAlign::Center;
    status.color = sd::Color::rgb8(0x33, 0xff, 0x66);
    auto& starter = menu.addComponent<HomeStarter>();
    starter.statusLabel = &status;
    starter.titleLabel = &t;
    buildHomeCanvas(scene, starter);
}

}  // namespace content
