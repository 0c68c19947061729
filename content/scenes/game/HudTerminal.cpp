// The ship's terminal and the space station's console, on the HUD above the modal views and
// under the robot (which talks over them) and the top buttons (the way out of the tutorial
// stays at hand). A green-on-black retro terminal, 594 x 400 canvas pixels at the right of the
// screen, so the robot keeps its place at its left; it fits the 443 px high canvas of a
// 2340 x 1080 phone.
//
// The station's panel opens at a scale of 0.046 (the console's own rule), so it is drawn at
// 1 / 0.046 of the terminal's size and its contents sit in a holder scaled back up.
#include <string>
#include <vector>

#include "content/audio/RobotSounds.h"
#include "content/audio/ShipSounds.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRim.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManger.h"
#include "game/narrative/ClearPingmu.h"
#include "game/narrative/ConsoleManger.h"
#include "game/narrative/SpaceConsoleManger.h"
#include "game/narrative/TermailButton.h"
#include "game/narrative/TerminalFocus.h"
#include "game/narrative/TerminalVoice.h"

namespace content::hud {

using sd::ui::Alignment;
using sd::ui::RectSpec;

namespace {

const sd::Vec2 kPanelSize{594, 400};
const sd::Vec2 kCentre{0.5f, 0.5f};
const sd::Color kTerminalGreen = colors::kGreen;
const sd::Color kScreen = sd::Color::rgb8(0x02, 0x0c, 0x06, 245);

sd::Sprite consoleSprite(const std::string& file) { return sd::Sprite::load("console/" + file); }

void edges(sd::Entity& e, sd::Color c) {
    image(e, "上边", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {0, 0}}, c);
    image(e, "下边", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {0, 0}}, c);
    image(e, "左边", {{0, 0}, {0, 1}, {0, 0.5f}, {2, 0}, {0, 0}}, c);
    image(e, "右边", {{1, 0}, {1, 1}, {1, 0.5f}, {2, 0}, {0, 0}}, c);
}

TerminalVoice& addVoice(sd::Entity& e) {
    auto& v = e.addComponent<TerminalVoice>();
    v.keyClip = terminalKeyClick();
    v.voice = &e.addComponent<sd::AudioSource>(
        sd::AudioSourceDef{.clip = v.keyClip, .volume = 0.45f, .playOnEnable = false});
    return v;
}

// A terminal button: black with white text until chosen, a thin green edge.
TermailButton& terminalButton(sd::Entity& parent, const std::string& name, const RectSpec& r,
                              const std::string& label, ButtonType type, ButtonNo no, float size = 17) {
    sd::ui::ButtonDef d;
    d.name = name;
    d.rect = r;
    d.label = label;
    d.fontSize = size;
    d.color = sd::Color::black();
    d.labelColor = sd::Color::white();
    auto& b = sd::ui::UiFactory::button(parent, d);
    edges(b.entity(), kTerminalGreen.withAlpha(0.7f));
    auto& t = b.entity().addComponent<TermailButton>();
    t.buttonType = type;
    t.buttonNo = no;
    t.clickSound = shipSounds().button;
    // The keyboard's and the gamepad's highlight: an amber rim just outside the button.
    sd::Entity& ring = rect(b.entity(), "focusRing", RectSpec::fill({-5, -5}, {-5, -5})).entity();
    edges(ring, colors::kAmber);
    ring.addComponent<sd::ui::FocusRim>();  // drawn only while the player uses keys or a pad
    ring.setActive(false);
    t.focusRing = &ring;
    return t;
}

// The wipe: a bright line runs down the screen with the dark closing behind it; its end calls
// ClearFinish.
void buildWipe(sd::Entity& panel, ConsoleManger& console) {
    sd::Entity& body = rect(panel, "clearBody", RectSpec::fill()).entity();
    auto& cover = image(body, "cover", RectSpec::fill(), kScreen);
    auto& bar = image(body, "bar", {{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {0, 0}}, kTerminalGreen);
    sd::ui::Image* c = &cover;
    auto& anim = body.addComponent<sd::Animator>();
    auto& wipe = body.addComponent<ClearPingmu>();
    sd::AnimationClip clip(0.6f);
    clip.localPosition(bar.entity(), {{0.0f, {0, kPanelSize.y * 0.5f, 0}, sd::Ease::InQuad},
                                      {0.55f, {0, -kPanelSize.y * 0.5f, 0}}})
        .floatTrack([c](float a) { c->setColor(kScreen.withAlpha(a)); },
                    {{0.0f, 0.0f}, {0.45f, 0.96f}})
        .event(0.6f, "ClearFinish");
    anim.addState("Wipe", clip);
    anim.bindEvent("ClearFinish", [w = &wipe] { w->ClearFinish(); });
    console.clearBody = &body;
}

// Page buttons (the three data files), the return button, and the start button, which comes
// only once the safety rules were read.
std::vector<TermailButton*> buildChoices(sd::Entity& panel, ConsoleManger& console, UIManger& ui) {
    sd::Entity& body =
        rect(panel, "chooseBody", {{0, 0}, {1, 0}, {0.5f, 0}, {-24, 46}, {0, 14}}).entity();
    console.chooseBody = &body;
    sd::Entity& group = rect(body, "terminalButton", RectSpec::fill()).entity();
    console.terminalButton = &group;
    const char* labels[] = {"断续计划", "地球", "安全守则"};
    std::vector<TermailButton*> all;
    for (int i = 0; i < 3; ++i) {
        TermailButton& b = terminalButton(group, std::string("Ct") + std::to_string(i + 1),
                                          RectSpec::at({0, 0.5f}, {136, 40}, {68 + 144.0f * i, 0}),
                                          labels[i], ButtonType::Choose, static_cast<ButtonNo>(i), 16);
        all.push_back(&b);
    }
    ui.jiaocheng_button1 = all[0]->label();
    ui.jiaocheng_button2 = all[1]->label();
    ui.jiaocheng_button3 = all[2]->label();

    TermailButton& back = terminalButton(body, "terminalReturnButton",
                                         RectSpec::at({0, 0.5f}, {120, 40}, {60, 0}), "返回",
                                         ButtonType::Return, ButtonNo::Ct1);
    console.terminalReturnButton = &back.entity();
    all.push_back(&back);

    // The start button's grandparent is the panel itself: it switches off with it.
    sd::Entity& holder =
        rect(panel, "startHolder", {{0, 0}, {1, 0}, {0.5f, 0}, {-24, 46}, {0, 14}}).entity();
    TermailButton& start = terminalButton(holder, "开始", RectSpec::at({1, 0.5f}, {136, 40}, {-68, 0}),
                                          "开始任务", ButtonType::Start, ButtonNo::Ct1, 18);
    start.entity().setActive(false);
    all.push_back(&start);
    for (TermailButton* b : all) {
        b->buttons = all;
        b->host = &console;
    }
    return all;
}

void buildNameInput(sd::Entity& panel, ConsoleManger& console) {
    sd::ui::InputFieldDef d;
    d.name = "inputName";
    d.rect = RectSpec::at({0, 0}, {300, 40}, {180, 88});
    d.fontSize = 20;
    d.characterLimit = 12;
    d.background = sd::Color::rgb8(0, 0x20, 0x0c, 230);
    d.textColor = kTerminalGreen;
    auto& input = sd::ui::UiFactory::inputField(panel, d);
    edges(input.entity(), kTerminalGreen);
    ConsoleManger* c = &console;
    input.onSubmit().addListener([c](const std::string&) { c->InputNameFinish(); });
    console.inputName = &input;
    // A confirm key for fingers (Enter does the same).
    sd::ui::ButtonDef ok;
    ok.name = "确定";
    ok.rect = RectSpec::at({1, 0.5f}, {70, 40}, {42, 0});
    ok.label = "确定";
    ok.fontSize = 18;
    ok.color = kTerminalGreen;
    ok.labelColor = sd::Color::black();
    sd::ui::UiFactory::button(input.entity(), ok).onClick().addListener([c] { c->InputNameFinish(); });

    auto& cursor = image(panel, "blinkFalg", RectSpec::at({0, 0}, {12, 22}, {22, 88}), sd::Color::white(),
                         consoleSprite("cursor.svg"));
    sd::ui::Image* img = &cursor;
    sd::Tweens::to(cursor.entity(), [img] { return img->color().a; },
                   [img](float a) { img->setColor(img->color().withAlpha(a)); }, 0.0f, 0.5f)
        .setEase(sd::Ease::InOutSine)
        .setLoops(-1, sd::LoopType::Yoyo);
    console.blinkFalg = &cursor.entity();
}

// The station's console: status line, scan area with the star map, signal slots and the
// injection bar, and its three buttons.
std::vector<TermailButton*> buildStation(sd::Entity& panel, ConsoleManger& console) {
    const float k = 1.0f / ConsoleManger::kStationScale;
    auto& station = image(panel, "spaceStationView", RectSpec::at(kCentre, kPanelSize * k), sd::Color::black());
    console.spaceStationView = &station.entity();
    sd::Entity& in = rect(station.entity(), "内容", RectSpec::at(kCentre, kPanelSize)).entity();
    in.setLocalScale({k, k, 1});
    auto& sc = in.addComponent<SpaceConsoleManger>();
    addVoice(in);
    edges(in, kTerminalGreen.withAlpha(0.8f));
    text(in, "标题", RectSpec::at({0, 1}, {300, 24}, {166, -20}), "> STATION//CONSOLE", 15,
         kTerminalGreen.withAlpha(0.7f), Alignment::MiddleLeft);
    sc.stateText = &text(in, "stateText", RectSpec::at({0, 1}, {560, 30}, {296, -42}), "", 21,
                         kTerminalGreen, Alignment::MiddleLeft);

    // The scan area: the line starts at its foot and sweeps up to 47.2, then opens.
    sd::Entity& area = rect(in, "扫描区", RectSpec::at(kCentre, {540, 10}, {0, -20})).entity();
    auto& map = image(area, "starMapView", RectSpec::at(kCentre, {540, 232}, {0, 47.2f}),
                      sd::Color::white(), consoleSprite("starmap.svg"));
    map.entity().setActive(false);
    sc.starMapView = &map.entity();
    auto& line = image(area, "scanLine", RectSpec::at(kCentre, {540, 4}, {0, -93}),
                       kTerminalGreen.withAlpha(0.85f));
    line.entity().setActive(false);
    sc.scanLine = &line;

    // Signal slots and the injection bar.
    for (int i = 0; i < 3; ++i) {
        auto& slot = image(in, "信号槽" + std::to_string(i + 1),
                           RectSpec::at({0, 0}, {34, 34}, {40 + 42.0f * i, 88}), kTerminalGreen,
                           consoleSprite("slot.svg"));
        sc.intoCaos.push_back(&slot.entity());
    }
    sc.intoNum = 1;
    auto& bar = image(in, "intoProgressBar", RectSpec::at({0, 0}, {360, 14}, {370, 88}), colors::kTrack);
    auto& fill = image(bar.entity(), "fill", {{0, 0}, {1, 1}, {0, 0.5f}, {-4, -4}, {2, 0}}, kTerminalGreen);
    fill.entity().setLocalScale({0, 1, 1});
    sc.intoProgressBar = &bar.entity();
    sc.intoProgressFill = &fill.entity();

    std::vector<TermailButton*> group;
    group.push_back(&terminalButton(in, "Ct5", RectSpec::at({0, 0}, {150, 40}, {95, 36}), "注入信号",
                                    ButtonType::Choose, ButtonNo::Ct5));
    group.push_back(&terminalButton(in, "Ct6", RectSpec::at({0, 0}, {150, 40}, {257, 36}), "星图",
                                    ButtonType::Choose, ButtonNo::Ct6));
    TermailButton& warp = terminalButton(in, "Ct4", RectSpec::at({1, 0}, {170, 40}, {-97, 36}), "跃迁",
                                         ButtonType::Start, ButtonNo::Ct4);
    group.push_back(&warp);
    for (TermailButton* b : group) {
        b->buttons = group;
        b->host = &console;
    }
    sc.startGameButton = &warp;
    station.entity().setActive(false);
    return group;
}

}  // namespace

void buildTerminal(HudBuild& hb) {
    auto& panel = image(hb.canvas, "ConsoleManger", RectSpec::at({1, 0.5f}, kPanelSize, {-16, 0}, {1, 0.5f}),
                        sd::Color::rgb8(0, 0, 0, 240), {}, true);
    sd::Entity& p = panel.entity();
    auto& console = p.addComponent<ConsoleManger>();
    addVoice(p);

    auto& mubu = image(p, "mubu", RectSpec::fill(), kScreen);
    edges(mubu.entity(), kTerminalGreen);
    image(mubu.entity(), "光", RectSpec::fill({2, 2}, {2, 2}), kTerminalGreen.withAlpha(0.05f));
    console.mubu = &mubu.entity();
    auto& normal = text(p, "normalText", RectSpec::fill({20, 112}, {20, 16}), "", 16, kTerminalGreen,
                        Alignment::UpperLeft);
    normal.setLineSpacing(1.15f);
    console.normalText = &normal;
    console.text = &text(p, "text", RectSpec::at({1, 1}, {240, 20}, {-130, -10}), "", 12,
                         kTerminalGreen.withAlpha(0.6f), Alignment::MiddleRight);

    buildNameInput(p, console);
    auto& focus = p.addComponent<TerminalFocus>();
    focus.console = &console;
    focus.terminalButtons = buildChoices(p, console, hb.ui);
    focus.stationButtons = buildStation(p, console);
    UIManger* ui = &hb.ui;
    focus.blocked = [ui] { return ui->isStopView || (ui->layoutPanel && ui->layoutPanel->activeInHierarchy()); };
    focus.moveSound = terminalKeyClick();
    focus.keysHint = &text(p, "keysHint", RectSpec::at({0, 0}, {560, 18}, {296, -13}), "", 13,
                           kTerminalGreen.withAlpha(0.75f), Alignment::MiddleLeft);
    buildWipe(p, console);
    p.setLocalScale({1, 0, 1});
}

}  // namespace content::hud
