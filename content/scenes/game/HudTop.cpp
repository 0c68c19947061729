/*
 * Builds the HUD's menu button and tutorial skip button in the top right corner, then a hidden
 * panel whose slider sets the size of the controls. Everything is created under the shared canvas,
 * and the controls are handed to UIManger through its pointers. The panel's LayoutPanel component
 * gets the slider, the caption and the canvas scaler as well. The slider gets its listener here;
 * the buttons are only created and stored.
 */
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasScaler.h"
#include "game/hud/LayoutPanel.h"
#include "game/hud/UIManger.h"

namespace content::hud {

using sd::ui::RectSpec;

namespace {

const sd::Vec2 kTopRight{1, 1};

// The screen-layout panel: three stops, from large controls to small ones with more of the
// field; the HUD takes the size when the finger lets go. The button keeps it (and, in the
// tutorial, starts it).
void buildLayoutPanel(HudBuild& b) {
    UIManger& ui = b.ui;
    auto& panel = image(b.canvas, "layoutPanel", RectSpec::at({0.5f, 0.5f}, {440, 236}),
                        colors::kPanel, {}, true);
    sd::Entity& p = panel.entity();
    p.setActive(false);
    ui.layoutPanel = &p;
    // Anchored to both top corners, so a width delta of 0 spans the whole panel and 3 is the
    // line's thickness.
    image(p, "上边", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 3}, {0, 0}}, colors::kCyan);
    text(p, "标题", RectSpec::at({0.5f, 1}, {400, 40}, {0, -32}), "界面大小", 28, colors::kCyan);
    text(p, "说明", RectSpec::at({0.5f, 1}, {400, 26}, {0, -68}),
         "宽屏手机上调小按钮，能看到更多战场", 16, colors::kDim);

    auto& view = p.addComponent<LayoutPanel>();
    view.ui = &ui;
    view.canvasScaler = b.canvas.getComponent<sd::ui::CanvasScaler>();
    ui.layoutPanelView = &view;

    sd::ui::SliderDef sd;
    sd.name = "layoutSlider";
    sd.rect = RectSpec::at({0.5f, 0.5f}, {300, 22}, {0, -2});
    // The large layout is the minimum, so dragging right makes the controls smaller; the captions
    // below, at x -150 and 150, follow that direction.
    sd.minValue = LayoutPanel::kLarge;
    sd.maxValue = LayoutPanel::kSmall;
    sd.value = LayoutPanel::kStandard;
    sd.wholeNumbers = true;
    sd.track = colors::kTrack;
    sd.fill = colors::kCyan.withAlpha(0.6f);
    ui.layoutSlider = &sd::ui::UiFactory::slider(p, sd);
    view.layoutSlider = ui.layoutSlider;
    // The thumb sits inside its track.
    if (sd::ui::RectTransform* handle = ui.layoutSlider->handleRect())
        handle->setSizeDelta({handle->sizeDelta().x, -4});
    // The new value is dropped and UIManger is only told that something moved. It is captured by
    // reference, so it must outlive the slider.
    ui.layoutSlider->onValueChanged().addListener([&ui](float) { ui.layoutXiaoZhun(); });
    text(p, "大", RectSpec::at({0.5f, 0.5f}, {90, 22}, {-150, -30}), "按钮大", 15, colors::kDim);
    text(p, "小", RectSpec::at({0.5f, 0.5f}, {90, 22}, {150, -30}), "按钮小", 15, colors::kDim);
    // The starting text names the standard size, matching the slider's initial kStandard; change
    // the two together.
    view.caption = &text(p, "当前", RectSpec::at({0.5f, 0.5f}, {160, 24}, {0, -30}), "界面：标准",
                         16, colors::kText);

    sd::ui::ButtonDef bd;
    bd.name = "layoutFinishButton";
    bd.rect = RectSpec::at({0.5f, 0}, {140, 40}, {0, 34});
    bd.label = "确定";
    bd.fontSize = 20;
    bd.color = colors::kCyan;
    bd.labelColor = sd::Color::black();
    ui.layoutFinishButton = &sd::ui::UiFactory::button(p, bd);
}

}  // namespace

// Above the modal views so the menu button also closes the pause.
void buildTopButtons(HudBuild& b) {
    UIManger& ui = b.ui;
    auto& menu = image(b.canvas, "menuButton", RectSpec::at(kTopRight, {54, 54}, {-44, -40}),
                       sd::Color::white(), hudSprite("btn_round.svg"), true);
    // An inset of 14 on every side leaves a 26 by 26 icon inside the 54 by 54 button.
    image(menu.entity(), "icon", RectSpec::fill({14, 14}, {14, 14}), sd::Color::white(),
          hudSprite("menu.svg"));
    ui.menuButton = &menu.entity().addComponent<sd::ui::Button>();

    sd::ui::ButtonDef skip;
    skip.name = "skipHelpButton";
    skip.rect = RectSpec::at(kTopRight, {116, 38}, {-150, -40});
    skip.label = "跳过教程";
    skip.fontSize = 17;
    skip.color = colors::kPanel;
    skip.labelColor = colors::kAmber;
    ui.skipHelpButton = &sd::ui::UiFactory::button(b.canvas, skip);

    buildLayoutPanel(b);
}

}  // namespace content::hud
