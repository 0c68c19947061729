/*
 * Builds the settings panel row by row and leaves it hidden. row() places a captioned strip by its
 * index, choices() or volume() fills its right part with controls, and buildPingmuSetPanel stores
 * the resulting pointers in PlayerSetView, which sits on the full-screen panel rather than on the
 * frame. The screen size buttons go to a MainPingmuSet on their own row, which the view reaches
 * through sizeSet. The code here only creates and connects: no saved setting is read, so the
 * starting slider values are placeholders for the view to replace.
 */
#include <string>
#include <vector>

#include "content/audio/HomeSounds.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "content/scenes/home/PanelKit.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRim.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/extras/MainPingmuSet.h"
#include "game/extras/PlayerSetView.h"

namespace content {

namespace {

using namespace content::hud;
using namespace content::panel;
using sd::ui::RectSpec;

constexpr float kRowWidth = 640;
constexpr float kRowHeight = 44;
constexpr float kFirstRowY = 130;
constexpr float kRowStep = 48;
// The controls start right of the row's caption.
constexpr float kControlsX = -60;

// Rows count downwards from 0, with y measured from the frame's centre: index 0 lies at 130, index
// 3 at 130 - 48 * 3 = -14 and index 5 at -110. The step is 4 px more than the row height, which
// keeps neighbours apart.
sd::Entity& row(sd::Entity& frame, const std::string& name, int index, const std::string& caption) {
    const float y = kFirstRowY - kRowStep * static_cast<float>(index);
    sd::Entity& r = hud::rect(frame, name, RectSpec::at(kCentre, {kRowWidth, kRowHeight}, {0, y})).entity();
    // Centred 116 px from the row's left edge and 200 px wide, so the caption covers 16 to 216.
    // The controls begin at 320 - 60 = 260, so a longer caption has 44 px before it meets them.
    text(r, "名", RectSpec::at({0, 0.5f}, {200, kRowHeight}, {116, 0}), caption, 20, colors::kGreen,
         sd::ui::Alignment::MiddleLeft);
    return r;
}

// A row of choice buttons; the chosen one is drawn inverted by the view.
std::vector<sd::ui::Button*> choices(sd::Entity& r, const std::vector<std::string>& labels) {
    std::vector<sd::ui::Button*> out;
    constexpr float kWidth = 104, kGap = 12;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // x is the button's centre, hence the added half width. Three buttons land at -8, 108 and
        // 224, and the last ends at 276, inside the row's half width of 320; a fourth would end at
        // 392, outside it.
        const float x = kControlsX + (kWidth + kGap) * static_cast<float>(i) + kWidth / 2;
        sd::ui::ButtonDef d;
        d.name = "选项" + std::to_string(i);
        d.rect = RectSpec::at({0.5f, 0.5f}, {kWidth, 36}, {x, 0});
        d.color = sd::Color(0, 0, 0, 1);
        d.label = labels[i];
        d.fontSize = 19;
        d.labelColor = sd::Color(1, 1, 1, 1);
        sd::ui::Button& b = sd::ui::UiFactory::button(r, d);
        outline(b.entity(), colors::kGreen, 1.5f);
        // The result keeps the order of the labels, and callers pick buttons by index. The
        // pointers don't own the buttons, which live in the row's entity tree.
        out.push_back(&b);
    }
    return out;
}

// Gives back two things: the slider as the result and the percentage text through valueText. The
// slider covers -60 to 240 and the text's box begins at 250, so the two don't touch.
sd::ui::Slider& volume(sd::Entity& r, sd::ui::Text*& valueText) {
    sd::ui::SliderDef d;
    d.name = "slider";
    d.rect = RectSpec::at({0.5f, 0.5f}, {300, 22}, {kControlsX + 150, 0});
    d.track = sd::Color::rgb8(0x0a, 0x2a, 0x12);
    d.fill = colors::kGreen;
    d.handle = sd::Color(1, 1, 1, 1);
    d.handleWidth = 18;
    // Full, to agree with the "100%" the text starts with.
    d.value = 1;
    sd::ui::Slider& s = sd::ui::UiFactory::slider(r, d);
    valueText = &text(r, "值", RectSpec::at({0.5f, 0.5f}, {80, kRowHeight}, {kControlsX + 350, 0}), "100%", 20,
                      colors::kAmber, sd::ui::Alignment::MiddleRight);
    return s;
}

}  // namespace

PlayerSetView& buildPingmuSetPanel(sd::Entity& canvas) {
    FramedPanel p = framedPanel(canvas, {.name = "pingmuSetPanel",
                                         .title = "屏幕设置",
                                         .size = {700, 470},
                                         .titleY = 196,
                                         .titleSize = 28,
                                         .dim = 0.7f});
    sd::Entity& frame = p.frame;
    auto& view = p.panel.addComponent<PlayerSetView>();
    view.clickSound = homeSounds().click;

    // The highlight under the row the keys work on: a faint bar with a bright edge.
    sd::Entity& marker =
        image(frame, "focusMarker", RectSpec::at(kCentre, {kRowWidth + 12, kRowHeight + 4}, {0, kFirstRowY}),
              sd::Color::rgb8(0x33, 0xff, 0x66, 40))
            .entity();
    image(marker, "边", RectSpec::at({0, 0.5f}, {5, kRowHeight}, {3, 0}), colors::kGreen);
    marker.addComponent<sd::ui::FocusRim>();  // drawn only while the player uses keys or a pad
    view.focusMarker = &marker;

    // In-run screen size.
    sd::Entity& size = row(frame, "row_size", 0, "战斗界面大小");
    auto sizeButtons = choices(size, {"大", "中", "小"});
    auto& pingmu = size.addComponent<MainPingmuSet>();
    // The indices follow the label order above, so reordering the labels means reordering these
    // three lines too.
    pingmu.da = sizeButtons[0];
    pingmu.zhong = sizeButtons[1];
    pingmu.xiao = sizeButtons[2];
    pingmu.clickSound = homeSounds().click;
    view.sizeSet = &pingmu;

    sd::Entity& shake = row(frame, "row_shake", 1, "屏幕震动");
    view.shakeButtons = choices(shake, {"关", "弱", "全"});
    sd::Entity& flash = row(frame, "row_flash", 2, "闪光效果");
    view.flashButtons = choices(flash, {"关", "弱", "全"});
    sd::Entity& music = row(frame, "row_music", 3, "音乐音量");
    view.musicSlider = &volume(music, view.musicValue);
    sd::Entity& effects = row(frame, "row_effects", 4, "音效音量");
    view.effectsSlider = &volume(effects, view.effectsValue);
    sd::Entity& classic = row(frame, "row_classic", 5, "旧版主界面");
    // Only two choices here, so index 2, valid for shake and flash, is out of range in this list.
    view.classicButtons = choices(classic, {"关", "开"});

    // The seventh place in the column, moved down another 10 px to set it apart: 130 - 48 * 6 - 10
    // = -168. It has no caption, so it is made without row().
    sd::Entity& back = hud::rect(frame, "row_back", RectSpec::at(kCentre, {kRowWidth, kRowHeight},
                                                                  {0, kFirstRowY - kRowStep * 6 - 10}))
                           .entity();
    view.backButton = &labelButton(back, "返回", "返回", RectSpec::at(kCentre, {160, 40}), colors::kGreen);
    text(frame, "提示", RectSpec::at(kCentre, {640, 22}, {0, -214}), "↑↓ 选择    ←→ 调整    Enter 切换    Esc 返回",
         14, colors::kDim);
    // Listed from top to bottom, as the rows are laid out, with the way back last. A new row has
    // to be added here as well as placed, and the rows below it need new indices.
    view.rowEntities = {&size, &shake, &flash, &music, &effects, &classic, &back};

    p.panel.setActive(false);
    return view;
}

}  // namespace content
