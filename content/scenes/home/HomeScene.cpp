#include "content/scenes/home/HomeScene.h"

#include "content/scenes/home/RankView.h"
#include "engine/render/Camera.h"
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
