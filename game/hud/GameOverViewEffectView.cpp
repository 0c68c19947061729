// The game-over view's widgets (canvas pixels of the 960 x 540 reference): a framed panel with
// the statistics on the left, the grade letter and the score on the right, the box progress
// bar under them, and the two buttons at the bottom.
#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Ui.h"
#include "game/hud/GameOverViewEffect.h"

using namespace sd::ui;

namespace {

const sd::Color kGreen = sd::Color::rgb8(0x33, 0xff, 0x66);
const sd::Color kCyan = sd::Color::rgb8(0x3d, 0xe0, 0xff);
const sd::Color kAmber = sd::Color::rgb8(0xff, 0xc8, 0x57);
const sd::Color kPink = sd::Color::rgb8(0xff, 0x4d, 0x8d);
const sd::Color kNavy = sd::Color::rgb8(0x07, 0x0b, 0x1a);

// Adds one unwrapped text and returns the factory's reference, so callers can keep its address in
// a member. Texts created without a string start empty.
Text& line(sd::Entity& parent, const char* name, RectSpec rect, float size, sd::Color color,
           Alignment align = Alignment::MiddleLeft, const std::string& s = {}) {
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

// Four strips 2 pixels thick: top, bottom, left, right. Each stretches between its anchors along
// one edge, so a size of 0 on that axis means full length, and the pivot on the edge keeps the
// strip inside the panel.
void frame(sd::Entity& e, sd::Color c) {
    const RectSpec edges[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {}},
                              {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}},
                              {{0, 0}, {0, 1}, {0, 0.5f}, {2, 0}, {}},
                              {{1, 0}, {1, 1}, {1, 0.5f}, {2, 0}, {}}};
    for (const RectSpec& r : edges) UiFactory::image(e, {"Frame", r, c, {}, false});
}

}  // namespace

// Creates the widgets and keeps pointers to those that change later; the entities live in the tree
// under this entity. Run it once, since each call adds another panel and another animator.
void GameOverViewEffect::build() {
    sd::Entity& root = entity();
    ImageDef p;
    p.name = "GameOverView";
    p.rect = RectSpec::at({0.5f, 0.5f}, {700, 460});
    p.color = sd::Color::rgb8(0x05, 0x0a, 0x18, 245);
    p.raycastTarget = false;
    panel = &UiFactory::image(root, p).entity();
    frame(*panel, kCyan);

    line(*panel, "Title", RectSpec::at({0.5f, 1}, {600, 56}, {0, -36}), 40, kPink, Alignment::MiddleCenter,
         "飞船已损毁");

    // Statistics, left.
    const float x0 = 40, w = 330;
    // Rects are placed by their centres: 40 + 330 / 2 = 205 puts the left edge of each row at 40.
    // Rows are 36 high and 40 apart, which leaves 4 pixels between them.
    text = &line(*panel, "text", RectSpec::at({0, 1}, {w, 36}, {x0 + w / 2, -100}), 24, kGreen);
    text1 = &line(*panel, "text1", RectSpec::at({0, 1}, {w, 36}, {x0 + w / 2, -140}), 24, kGreen);
    text2 = &line(*panel, "text2", RectSpec::at({0, 1}, {w, 36}, {x0 + w / 2, -180}), 24, kGreen);
    text3 = &line(*panel, "text3", RectSpec::at({0, 1}, {w, 36}, {x0 + w / 2, -220}), 24, kGreen);
    iamge1 = &UiFactory::image(*panel, {"iamge1", {{0, 1}, {0, 1}, {0, 0.5f}, {6, 150}, {24, -160}}, kCyan, {}, false})
                  .entity();
    iamge2 = &UiFactory::image(*panel, {"iamge2", {{0, 1}, {0, 1}, {0, 0.5f}, {300, 2}, {x0, -244}}, kCyan, {}, false})
                  .entity();
    iamge1->setActive(false);
    iamge2->setActive(false);

    // Grade and score, right.
    pingjiaTextShadow = &line(*panel, "pingjiaTextShadow", RectSpec::at({1, 1}, {140, 130}, {-146, -156}), 120,
                              sd::Color::rgb8(0xff, 0x4d, 0x8d, 110), Alignment::MiddleCenter);
    // The same size as its shadow, which is created first and sits 4 pixels further right and 6
    // lower. They are separate texts, so a new grade must be written to both.
    pingjiaText = &line(*panel, "pingjiaText", RectSpec::at({1, 1}, {140, 130}, {-150, -150}), 120, kAmber,
                        Alignment::MiddleCenter);
    // Right-aligned in a box that ends 180 pixels from the panel's right edge (-240 + 60), where
    // the left-aligned score's box begins (-100 - 80), so label and number meet there.
    defenText = &line(*panel, "defenText", RectSpec::at({1, 1}, {120, 36}, {-240, -250}), 22, kCyan,
                      Alignment::MiddleRight, "得分")
                     .entity();
    defenText->setActive(false);
    scoreText = &line(*panel, "scoreText", RectSpec::at({1, 1}, {160, 44}, {-100, -250}), 36, kAmber);

    // Box progress.
    boxPanel = &UiFactory::rect(*panel, "boxPanel", RectSpec::at({0.5f, 0}, {620, 60}, {0, 150})).entity();
    line(*boxPanel, "boxTitle", RectSpec::at({0, 1}, {200, 24}, {100, -4}), 18, kCyan, Alignment::MiddleLeft,
         "叠加态盒子进度");
    UiFactory::image(*boxPanel, {"boxBack", {{0, 0}, {0, 0}, {0, 0.5f}, {440, 18}, {0, 18}},
                                 sd::Color::rgb8(0x3d, 0xe0, 0xff, 40), {}, false});
    // The same rect as boxBack, with the pivot at its left end: a horizontal scale below 1
    // shortens the bar from the right, and 1 covers the back exactly.
    boxJindu = &UiFactory::image(*boxPanel, {"boxJindu", {{0, 0}, {0, 0}, {0, 0.5f}, {440, 18}, {0, 18}}, kAmber,
                                             {}, false})
                    .entity();
    boxJindu_Text = &line(*boxPanel, "boxJindu_Text", RectSpec::at({1, 0}, {120, 30}, {-60, 18}), 22, kAmber,
                          Alignment::MiddleRight);
    boxJindu_Text_benci = &line(*boxPanel, "boxJindu_Text_benci", RectSpec::at({1, 1}, {120, 24}, {-60, -4}), 18,
                                kGreen, Alignment::MiddleRight);
    // Turned by 45 degrees, the 26-pixel square reaches about 18.4 pixels to each side of 476. It
    // spans 457.6 to 494.4, clear of the bar's end at 440 and of the number's box from 500.
    boxItem = &UiFactory::image(*boxPanel, {"boxItem", RectSpec::at({0, 0}, {26, 26}, {476, 18}), kAmber, {}, false})
                   .entity();
    boxItem->setLocalEulerAngles({0, 0, 45});
    boxPanel->setActive(false);
    boxItem->setActive(false);

    deadHelpView = &line(*panel, "deadHelpView", RectSpec::at({0.5f, 0}, {620, 30}, {0, 110}), 20, kGreen,
                         Alignment::MiddleCenter, "教程完成：回到主界面打开你的第一个叠加态箱子")
                        .entity();
    deadHelpView->setActive(false);

    ButtonDef again;
    again.name = "reStartButton";
    again.rect = RectSpec::at({0.5f, 0}, {280, 64}, {-160, 50});
    again.color = kAmber;
    again.label = "看视频复活";
    again.fontSize = 26;
    again.labelColor = kNavy;
    reStartButton = &UiFactory::button(*panel, again);
    // The label, child 0 of the button, moves 30 pixels left to make room for the counter, which
    // covers 185 to 275 of the button's 280.
    if (auto* label = reStartButton->entity().child(0)) {
        if (auto* rt = RectTransform::of(*label)) rt->setAnchoredPosition({-30, 0});
    }
    line(reStartButton->entity(), "Counter", RectSpec::at({1, 0.5f}, {90, 40}, {-50, 0}), 22, kNavy,
         Alignment::MiddleCenter);

    ButtonDef back;
    back.name = "backButton";
    back.rect = RectSpec::at({0.5f, 0}, {280, 64}, {160, 50});
    back.color = kCyan;
    back.label = "返回主界面";
    back.fontSize = 26;
    back.labelColor = kNavy;
    backButton = &UiFactory::button(*panel, back);
    line(*panel, "Keys", RectSpec::at({0.5f, 0}, {620, 20}, {0, 8}), 14, sd::Color::rgb8(0x3d, 0xe0, 0xff, 150),
         Alignment::MiddleCenter, "R 看视频复活    Enter 返回主界面");

    // The opening: the panel grows in over 0.4 s and fades its dimming in; at its end the
    // event "OpenmAnimAfter" shows the statistics. Once the box result is known ("showDeadData")
    // the box icon keeps turning.
    Image* dimImg = root.getComponent<Image>();
    // Read before the clip can change it: the opening starts the dimming at alpha 0 and needs the
    // original colour as its end value.
    const sd::Color dimColor = dimImg ? dimImg->color() : sd::Color::black();
    sd::AnimationClip opening(0.4f);
    opening.localScale(*panel, {{0.0f, {0.6f, 0.6f, 1}, sd::Ease::OutBack}, {0.4f, {1, 1, 1}}})
        .event(0.4f, "OpenmAnimAfter");
    if (dimImg)
        opening.colorTrack([dimImg](sd::Color c) { dimImg->setColor(c); },
                           {{0.0f, sd::Color(dimColor.r, dimColor.g, dimColor.b, 0)}, {0.3f, dimColor}});
    sd::AnimationClip shown(0.4f);
    shown.localScale(*panel, {{0.0f, {1, 1, 1}}});
    sd::AnimationClip data(2.0f, true);
    // 405 is 45 plus a full turn, so the end of each 2 s loop matches its start. The icon was
    // built at 45 degrees, so the turning begins without a jump.
    data.localRotation(*boxItem, {{0.0f, {0, 0, 45}}, {1.0f, {0, 0, 225}}, {2.0f, {0, 0, 405}}})
        .localScale(*panel, {{0.0f, {1, 1, 1}}});
    auto& anim = root.addComponent<sd::Animator>();
    anim.addBool("showDeadData");
    anim.addState("Open", opening);
    anim.addState("Shown", shown);
    anim.addState("ShowData", data);
    anim.addTransition("Open", "Shown").exitTime(1.0f);
    // Both ways out of Open wait for the clip's end, even if showDeadData is set earlier. Should
    // Shown be entered first, its own transition still leads to ShowData while the flag is set.
    anim.addTransition("Open", "ShowData").when("showDeadData").exitTime(1.0f);
    anim.addTransition("Shown", "ShowData").when("showDeadData");
    anim.bindEvent("OpenmAnimAfter", [this] { OpenmAnimAfter(); });
}
