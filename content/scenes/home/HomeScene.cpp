#include "content/scenes/home/HomeScene.h"

#include "content/scenes/home/RankView.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/home/HomeStarter.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"

using namespace sd::ui;

namespace content {

// A first plain home screen: the title, the pilot's wallet, the world leaderboard and a way to
// start a run.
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

    sd::Entity& rank = scene.createEntity("RankManager");
    rank.addComponent<RankManager>();

    sd::Entity& menu = scene.createEntity("主菜单");
    auto& status = menu.addComponent<sd::ScreenLabel>();
    status.anchor = {0.5f, 0.55f};
    status.pivot = {0.5f, 0.5f};
    status.position = {0, 0};
    status.sizePx = 26;
    status.align = sd::TextAlign::Center;
    status.color = sd::Color::rgb8(0x33, 0xff, 0x66);
    auto& starter = menu.addComponent<HomeStarter>();
    starter.statusLabel = &status;

    sd::Entity& canvas = UiFactory::canvas(scene, {.name = "HomeCanvas", .match = 0.5f});
    ButtonDef go;
    go.name = "startButton";
    go.rect = RectSpec::at({0.5f, 0}, {220, 64}, {-130, 90});
    go.color = sd::Color::rgb8(0x33, 0xff, 0x66);
    go.label = "开始";
    go.fontSize = 28;
    go.labelColor = sd::Color::rgb8(0x02, 0x08, 0x04);
    UiFactory::button(canvas, go).onClick().addListener([&starter] { starter.startRun(); });
    ButtonDef board = go;
    board.name = "rankingButton";
    board.rect = RectSpec::at({0.5f, 0}, {220, 64}, {130, 90});
    board.label = "世界排行榜";
    UiFactory::button(canvas, board).onClick().addListener([&starter] { starter.openRank(); });
    starter.rankUI = &buildRankView(canvas);
}

}  // namespace content
