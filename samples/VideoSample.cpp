/*
 * Builds the screen around one VideoDesk. The buttons only call the desk, whose own keys do the
 * same, so the panels keep no state of their own; a LateRefresh callback reads the desk and
 * rewrites the labels, switches and log, whichever way a change came in. The callbacks hold the
 * desk and the widgets by reference, so these must live as long as the callbacks. The demo script
 * takes the same path by tapping the play button, then the video, then its close button.
 */
#include "samples/VideoSample.h"

#include <string>

#include "engine/input/InputInjector.h"
#include "engine/ads/SimulatedVideoOverlay.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "samples/DemoScript.h"
#include "samples/LateRefresh.h"
#include "samples/SampleArt.h"
#include "samples/SampleKit.h"
#include "samples/VideoDesk.h"

namespace sd::samples {

using namespace palette;
using ui::RectSpec;

namespace {

// Places a rect by its distance from the panel's top-left corner, x right and y down; y is negated
// because UI positions grow upward, so y 44 becomes -44.
RectSpec topLeft(float x, float y, float w, float h) {
    return RectSpec::at({0, 1}, {w, h}, {x, -y}, {0, 1});
}

// The panel's close button, wherever the panel was built.
void tapVideoCloseButton(Scene& s) {
    // Looked up by name at the moment of the tap, as the panel may not be there; if the panel or
    // its button is missing, nothing is tapped.
    Entity* panel = s.find(SimulatedVideoOverlay::kCanvasName);
    if (Entity* close = panel ? panel->findPath("Dim/Close") : nullptr) DemoScript::tapOn(*close);
}

}  // namespace

void VideoSample::build(Scene& s) {
    // Runs before the desk is added, so that what it installs is in place when the desk's onEnable
    // asks for the provider.
    SimulatedVideoOverlay::installAsDefault();  // the desk shows the provider's panel
    addSampleCamera(s);
    Entity& deskEntity = s.createEntity("Video desk");
    auto& desk = deskEntity.addComponent<VideoDesk>();

    Entity& canvas = sampleCanvas(s, "Canvas");
    Entity& left = samplePanel(canvas, "Controls", topLeft(30, 64, 400, 440)).entity();
    sampleText(left, "Heading", topLeft(20, 12, 360, 24), "激励视频 · 模拟广告", 17, kAmber);
    ui::Text& status = sampleText(left, "Status", topLeft(20, 44, 360, 26), "", 18);
    ui::ImageDef coin;
    coin.name = "Coin";
    coin.rect = topLeft(20, 80, 40, 40);
    coin.sprite = sampleSprite("coin.svg");
    coin.raycastTarget = false;
    ui::UiFactory::image(left, coin).preserveAspect = true;
    ui::Text& coins = sampleText(left, "Coins", topLeft(70, 86, 300, 30), "", 24, kAmber);

    ui::Button& play = sampleButton(left, "Play", topLeft(20, 140, 360, 56), "播放广告 (V)", 22);
    ui::Button& load = sampleButton(left, "Load", topLeft(20, 208, 360, 40), "只加载 (L)");
    ui::Button& failLoads = sampleButton(left, "Fail loads", topLeft(20, 262, 175, 40), "", 16);
    ui::Button& failPlays = sampleButton(left, "Fail plays", topLeft(205, 262, 175, 40), "", 16);
    ui::TextDef note;
    note.name = "Note";
    note.rect = topLeft(20, 320, 360, 100);
    note.text =
        "播放时会出现全屏的倒计时面板。<color=#33ff66>看完</color>才有奖励；"
        "<color=#ff3dbb>提前关闭</color>什么也得不到。点面板空白处算作点击广告。";
    note.fontSize = 16;
    note.alignment = ui::Alignment::UpperLeft;
    note.color = kMuted;
    ui::UiFactory::text(left, note);

    play.onClick().addListener([&desk] { desk.play(); });
    load.onClick().addListener([&desk] { desk.load(); });
    failLoads.onClick().addListener([&desk] { desk.toggleFailLoads(); });
    failPlays.onClick().addListener([&desk] { desk.toggleFailPlays(); });

    Entity& right = samplePanel(canvas, "Log panel", topLeft(450, 64, 480, 440)).entity();
    sampleText(right, "Heading", topLeft(20, 12, 440, 24), "事件日志（最新在上）", 17, kAmber);
    ui::TextDef logDef;
    logDef.name = "Log";
    logDef.rect = topLeft(20, 44, 440, 384);
    logDef.fontSize = 16;
    logDef.alignment = ui::Alignment::UpperLeft;
    logDef.wrap = false;
    ui::Text& log = ui::UiFactory::text(right, logDef);
    log.setLineSpacing(1.15f);

    canvas.addComponent<LateRefresh>([&desk, &status, &coins, &failLoads, &failPlays, &log] {
        status.setText("状态：" + desk.status() + "   <color=#56708a>广告位 " + desk.placement +
                       "</color>");
        coins.setText(format("金币 %d", desk.coins));
        auto* sim = desk.simulated();
        auto onOff = [](bool on) {
            return on ? "<color=#ff3dbb>开</color>" : "<color=#7fa8c8>关</color>";
        };
        // With another provider simulated() gives nullptr: both switches are disabled and, as sim
        // is tested before its options, read as off.
        failLoads.setInteractable(sim != nullptr);
        failPlays.setInteractable(sim != nullptr);
        buttonLabel(failLoads)->setText(
            format("加载失败：%s (F)", onOff(sim && sim->options().failLoads)));
        buttonLabel(failPlays)->setText(
            format("播放失败：%s (P)", onOff(sim && sim->options().failPlays)));
        std::string all;
        // The newline goes before each line but the first, so the text has none at its end; the
        // desk's order, newest first, is kept.
        for (const auto& line : desk.log()) all += (all.empty() ? "" : "\n") + line;
        log.setText(all.empty() ? "<color=#56708a>还没有事件</color>" : all);
    });

    addSampleHeader(s, "激励视频 · <color=#3de0ff>模拟提供方</color>",
                    "<color=#ffb02e>V</color> 播放   <color=#ffb02e>L</color> 加载   "
                    "<color=#ffb02e>F</color> / <color=#ffb02e>P</color> 模拟失败");

    // Unattended: play (it loads first), tap the video once, close it after the end.
    auto& demo = deskEntity.addComponent<DemoScript>();
    // If nothing is loaded yet, this one tap makes the desk log a load request and then a play
    // request.
    demo.at(0.2f, [&play] { DemoScript::tapOn(play.entity()); })
        .at(2.0f,
            [] {
                // A fixed screen point, not a widget: the tap is meant for the blank part of the
                // panel, which counts as a click on the ad.
                InputInjector::tap(0, {640, 300});
            })
        .at(6.5f, [&s] { tapVideoCloseButton(s); });
}

}  // namespace sd::samples
