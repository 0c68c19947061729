/*
 * Builds the leaderboard view as a tree of UI entities and leaves it hidden. buildRankView
 * registers the row template, lays out the frame, column heads, scroll list, status line, own row
 * and close button, and then hands the pointers RankUI works with to that component. Registration
 * comes first because RankUI is given the template itself, not its name. The list rows, the column
 * heads and the pilot's own row all place their texts with the same offsets and widths, so a
 * column changed in one place must be changed in all three.
 */
#include "content/scenes/home/RankView.h"

#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/leaderboard/MyrankItem.h"
#include "game/leaderboard/RankItem.h"
#include "game/leaderboard/RankUI.h"

using namespace sd::ui;

namespace content {
namespace {

// The terminal look: green on black, amber for the pilot's own numbers.
const sd::Color kGreen = sd::Color::rgb8(0x33, 0xff, 0x66);
const sd::Color kDimGreen = sd::Color::rgb8(0x33, 0xff, 0x66, 90);
const sd::Color kAmber = sd::Color::rgb8(0xff, 0xc8, 0x57);
const sd::Color kPanel = sd::Color::rgb8(0x02, 0x08, 0x04);

constexpr float kRowWidth = 640;
constexpr float kRowHeight = 40;

// The anchor is the middle of the parent's left edge and x is the cell's left side, so half the
// width is added to reach its centre. The name column, x 120 and width 330, is centred at 285 and
// covers 120 to 450, 10 px short of the score column at 460. Wrapping is off, so a long name stays
// on one line instead of growing into the next row.
Text& cell(sd::Entity& parent, const char* name, float x, float w, Alignment align, float size = 24) {
    TextDef d;
    d.name = name;
    d.rect = RectSpec::at({0, 0.5f}, {w, kRowHeight}, {x + w * 0.5f, 0});
    d.fontSize = size;
    d.alignment = align;
    d.color = kGreen;
    d.wrap = false;
    return UiFactory::text(parent, d);
}

sd::Entity& buildRow(sd::Scene& scene) {
    sd::Entity& row = scene.createEntity(kRankItemTemplate);
    auto& rt = row.addComponent<RectTransform>();
    rt.setSizeDelta({kRowWidth, kRowHeight});
    // The height is given twice: the rect has its own size, and a layout group that stacks the
    // rows reads this one. Keep both on kRowHeight.
    row.addComponent<LayoutElement>().preferredHeight = kRowHeight;
    ImageDef line;
    line.name = "Line";
    line.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {-16, 1}, {0, 0}};
    line.color = kDimGreen;
    line.raycastTarget = false;
    UiFactory::image(row, line);
    auto& item = row.addComponent<RankItem>();
    item.RankText = &cell(row, "RankText", 10, 90, Alignment::MiddleCenter);
    item.NameText = &cell(row, "NameText", 120, 330, Alignment::MiddleLeft);
    item.ScoreText = &cell(row, "ScoreText", 460, 160, Alignment::MiddleRight);
    return row;
}

Text& label(sd::Entity& parent, const char* name, const std::string& s, RectSpec rect, float size,
            sd::Color color, Alignment align = Alignment::MiddleCenter) {
    TextDef d;
    d.name = name;
    d.rect = rect;
    d.text = s;
    d.fontSize = size;
    d.alignment = align;
    d.color = color;
    d.wrap = false;
    return UiFactory::text(parent, d);
}

}  // namespace

void registerRankTemplates() {
    // Each build of the view comes through here, so the check turns later calls into no-ops and
    // keeps the first template in place.
    if (!sd::TemplateRegistry::find(kRankItemTemplate))
        sd::TemplateRegistry::add(kRankItemTemplate, buildRow);
}

RankUI& buildRankView(sd::Entity& canvas) {
    registerRankTemplates();
    ImageDef back;
    back.name = "RankPanel";
    // 460 px high: the canvas of a 21:9 phone is 468 px high.
    back.rect = RectSpec::at({0.5f, 0.5f}, {720, 460});
    back.color = kPanel;
    Image& panelImg = UiFactory::image(canvas, back);
    sd::Entity& panel = panelImg.entity();

    // A green frame: four thin bars.
    const RectSpec edges[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {}},
                              {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}},
                              {{0, 0}, {0, 1}, {0, 0.5f}, {2, 0}, {}},
                              {{1, 0}, {1, 1}, {1, 0.5f}, {2, 0}, {}}};
    // Each bar stretches along one edge through its anchors and has a fixed 2 px only across it,
    // so the frame follows a change of the panel's size. The last value keeps the bars from taking
    // the pointer.
    for (const RectSpec& e : edges) UiFactory::image(panel, {"Frame", e, kGreen, {}, false});

    label(panel, "Title", "> 世界排行榜", RectSpec::at({0.5f, 1}, {600, 50}, {0, -34}), 32, kGreen);
    // Centred 80 px below the top and 40 px high, so it ends at 100 px, just where the list
    // begins.
    sd::Entity& head = UiFactory::rect(panel, "Head", RectSpec::at({0.5f, 1}, {kRowWidth, kRowHeight}, {0, -80})).entity();
    cell(head, "排名", 10, 90, Alignment::MiddleCenter, 20).setColor(kDimGreen);
    cell(head, "宇航员", 120, 330, Alignment::MiddleLeft, 20).setColor(kDimGreen);
    cell(head, "最高分", 460, 160, Alignment::MiddleRight, 20).setColor(kDimGreen);

    ScrollViewDef sv;
    sv.name = "RankList";
    // The pivot is at the top, so the list hangs from 100 px down to 350 px below the panel's top.
    // That leaves 110 px of the 460 for the own row's title, the own row and the hint; the title's
    // upper edge is at 106 px from the bottom, so a taller list would run into it.
    sv.rect = RectSpec::at({0.5f, 1}, {kRowWidth + 20, 250}, {0, -100}, {0.5f, 1});
    sv.background = sd::Color::rgb8(0, 0, 0, 0);
    sv.scrollbarWidth = 8;
    ScrollView list = UiFactory::scrollView(panel, sv);
    // Bar, image and handle are each tested before use, so a missing one only keeps its default
    // colour. The handle is found by its path, which must match the names inside the scroll view.
    if (list.scrollbar) {
        // The bar in the terminal's colours.
        if (auto* img = list.scrollbar->entity().getComponent<Image>()) img->setColor(sd::Color::rgb8(0x33, 0xff, 0x66, 40));
        if (sd::Entity* h = list.scrollbar->entity().findPath("Sliding Area/Handle"))
            if (auto* img = h->getComponent<Image>()) img->setColor(kGreen);
    }

    // Lies over the list's area, 5 px above its middle, and starts empty.
    Text& status = label(panel, "Status", "", RectSpec::at({0.5f, 1}, {600, 40}, {0, -220}), 26, kGreen);

    // The pilot's own row, apart from the list.
    ImageDef own;
    own.name = "MyRank";
    own.rect = RectSpec::at({0.5f, 0}, {kRowWidth, 56}, {0, 52});
    own.color = sd::Color::rgb8(0x33, 0xff, 0x66, 30);
    own.raycastTarget = false;
    sd::Entity& mine = UiFactory::image(panel, own).entity();
    auto& my = mine.addComponent<MyrankItem>();
    my.nowRank = &cell(mine, "nowRank", 10, 90, Alignment::MiddleCenter, 26);
    my.MyName = &cell(mine, "MyName", 120, 330, Alignment::MiddleLeft, 26);
    my.MyScore = &cell(mine, "MyScore", 460, 160, Alignment::MiddleRight, 26);
    // cell() makes green texts, so the amber has to be set afterwards.
    for (Text* t : {my.nowRank, my.MyName, my.MyScore}) t->setColor(kAmber);
    label(panel, "MyRankTitle", "我的排名", RectSpec::at({0.5f, 0}, {kRowWidth, 24}, {0, 94}), 18, kDimGreen,
          Alignment::MiddleLeft);
    label(panel, "Hint", "空格 刷新    Esc 关闭    ↑↓ 滚动", RectSpec::at({0.5f, 0}, {kRowWidth, 24}, {0, 12}), 16,
          kDimGreen);

    ButtonDef close;
    close.name = "CloseBtn";
    close.rect = RectSpec::at({1, 1}, {56, 56}, {-34, -34});
    close.color = sd::Color::rgb8(0x33, 0xff, 0x66, 40);
    close.label = "X";
    close.fontSize = 30;
    close.labelColor = kGreen;
    Button& closeBtn = UiFactory::button(panel, close);

    RankUI& ui = panel.addComponent<RankUI>();
    // Needs the registration done at the top of this function.
    ui.RankItemObj = &sd::TemplateRegistry::get(kRankItemTemplate);
    ui.ContentRt = list.content;
    ui.scroll = list.scrollRect;
    ui.CloseBtn = &closeBtn;
    ui.myrankItem = &my;
    ui.statusText = &status;
    // The capture refers to the component on the panel, not to a local variable, so it still holds
    // after this function returns, for as long as the panel exists.
    closeBtn.onClick().addListener([&ui] { ui.CloseUI(); });
    panel.setActive(false);
    return ui;
}

}  // namespace content
