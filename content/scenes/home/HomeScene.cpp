#include "content/scenes/home/HomeScene.h"

#include <initializer_list>
#include <iterator>
#include <string>

#include "content/audio/HomeSounds.h"
#include "content/scenes/game/HudParts.h"
#include "content/scenes/home/HomePanels.h"
#include "content/scenes/home/LogoPanel.h"
#include "content/scenes/home/RankView.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/extras/PlayerSetView.h"
#include "game/flow/DailySector.h"
#include "game/home/NewMainMenuView.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/meta/BoxManger.h"
#include "game/meta/InitBoxArmPanel.h"
#include "game/meta/MoudleSystemView.h"
#include "game/meta/RotationImage2D.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

using namespace sd::ui;

namespace content {

namespace {

const sd::Color kGreen = sd::Color::rgb8(0x33, 0xff, 0x66);
const sd::Color kDimGreen = sd::Color::rgb8(0x33, 0xff, 0x66, 110);
const sd::Color kBlack = sd::Color::rgb8(0x02, 0x08, 0x04);

// The hangar's two sub-buttons, in the head of the hangar's views where their titles were (the
// sub-button of the view shown is underlined), above the views' dim layers so they stay
// pressable over them.
void buildHangarButtons(sd::Entity& canvas, NewMainMenuView& home, std::initializer_list<sd::Entity*> views) {
    for (sd::Entity* v : views)
        if (sd::Entity* frame = v->findChild("框"))
            if (sd::Entity* title = frame->findChild("标题")) title->setActive(false);
    sd::Entity& bar = UiFactory::rect(canvas, "jiKuButtonPanel", RectSpec::at({0.5f, 0.5f}, {340, 48}, {0, 172})).entity();
    home.jiKuButtonPanel = &bar;
    auto sub = [&bar](const char* n, const char* label, float x) -> Button& {
        ButtonDef b;
        b.name = n;
        b.rect = RectSpec::at({0.5f, 0.5f}, {156, 40}, {x, 2});
        b.color = sd::Color::rgb8(0x3d, 0xe0, 0xff, 40);
        b.label = label;
        b.fontSize = 24;
        b.labelColor = content::hud::colors::kCyan;
        return UiFactory::button(bar, b);
    };
    home.changeJitiButton = &sub("changeJitiButton", "切换机体", -84);
    home.addJitiButton = &sub("addJitiButton", "强化机体", 84);
    home.jiKuMarker =
        &UiFactory::image(bar, {"jiKuMarker", RectSpec::at({0.5f, 0.5f}, {156, 4}, {-84, -20}), content::hud::colors::kCyan,
                                {}, false})
             .entity();
}

// The box panel, the module screen, the hangar's sub-buttons and the pop-up: the home screen
// reaches them through its designer fields.
void buildPanels(sd::Entity& canvas, sd::Entity& desk, NewMainMenuView& starter) {
    starter.deskIcons = &desk;
    starter.box = &buildBoxPanel(canvas);
    MoudleSystemView& modules = buildMoudlePanel(canvas);
    starter.addPanel = &modules.entity();
    if (sd::Entity* back = modules.entity().findChild("返回"))
        starter.addPanelClose = back->getComponent<sd::ui::Button>();
    starter.initPanel = &buildLoadoutPanel(canvas).entity();
    RotationImage2D& skins = buildChangePanel(canvas);
    starter.changePanel = &skins.entity();
    PlayerSetView& settings = buildPingmuSetPanel(canvas);
    starter.pingmuSetPanel = &settings.entity();
    settings.onClose = [&starter] {
        if (!starter.switching()) starter.changePingMu("desktop");
    };
    settings.onClassicChanged = [&starter](bool classic) { starter.homeStyleChanged(classic); };
    if (sd::Entity* back = skins.entity().findChild("返回"))
        starter.changePanelClose = back->getComponent<sd::ui::Button>();
    buildHangarButtons(canvas, starter, {&skins.entity(), &modules.entity()});
    // The pop-up sits below the screen's bottom edge and slides up when it has something to say.
    // Its heights are taken from the centre of a 540 px high holder standing on the bottom edge,
    // so it hides below the edge on a tall 4:3 screen too.
    sd::Entity& popHolder = UiFactory::rect(canvas, "popHolder", RectSpec::at({0.5f, 0}, {960, 540}, {0, 270})).entity();
    auto& pop = content::hud::image(popHolder, "pop", RectSpec::at({0.5f, 0.5f}, {420, 36}, {0, -288.3f}),
                                    content::hud::colors::kPanel);
    starter.pop = &pop.entity();
    starter.popText = &content::hud::text(pop.entity(), "popText", RectSpec::fill(), "", 22,
                                          content::hud::colors::kCyan);
}

}  // namespace

namespace {

sd::ui::Text& termText(sd::Entity& parent, const char* n, RectSpec r, float size, sd::Color c = kGreen,
                       Alignment a = Alignment::UpperLeft, const std::string& s = {}) {
    TextDef d;
    d.name = n;
    d.rect = r;
    d.text = s;
    d.fontSize = size;
    d.alignment = a;
    d.color = c;
    d.wrap = false;
    return UiFactory::text(parent, d);
}

// A side button: green outline look, black label on green when pressed is left to the marker.
Button& sideButton(sd::Entity& parent, const char* n, const char* label, float y) {
    ButtonDef b;
    b.name = n;
    b.rect = RectSpec::at({0, 1}, {120, 40}, {78, y});
    b.color = sd::Color::rgb8(0x33, 0xff, 0x66, 36);
    b.label = label;
    b.fontSize = 20;
    b.labelColor = kGreen;
    return UiFactory::button(parent, b);
}

void frameOf(sd::Entity& e, sd::Color c) {
    const RectSpec edges[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, 2}, {}},
                              {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}},
                              {{0, 0}, {0, 1}, {0, 0.5f}, {2, 0}, {}},
                              {{1, 0}, {1, 1}, {1, 0.5f}, {2, 0}, {}}};
    for (const RectSpec& r : edges) UiFactory::image(e, {"Frame", r, c, {}, false});
}

}  // namespace

void addHomeMusic(sd::Scene& scene) {
    scene.createEntity("主界面音乐")
        .addComponent<sd::AudioSource>(sd::AudioSourceDef{
            .clip = homeSounds().music, .loop = true, .volume = 0.5f, .group = sd::AudioGroup::Music});
}

// The home screen as a terminal: green on black, the side buttons on the left with their marker,
// the position and profile texts typed in the middle, the wallet and the entropy on the right,
// the robot's line on top, the start button at the bottom, and the panels over it all.
void buildHomeScene(sd::Scene& scene) {
    DailySector::disarm();  // every run is an ordinary one until the daily button says otherwise
    // The screen the player chose; the rest of the profile is read by the screen itself.
    SaveSystem::Instance().Load_Player_Prefs();
    if (PlayerPrefs::Instance().classicHome) {
        buildClassicHomeScene(scene);
        return;
    }
    sd::Entity& cam = scene.createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<sd::Camera>();

    sd::Entity& rank = scene.createEntity("RankManager");
    rank.addComponent<RankManager>();

    sd::Entity& canvas = UiFactory::canvas(scene, {.name = "HomeCanvas", .match = 0.5f});
    // The terminal's black screen inside a thin navy bezel.
    sd::Entity& screen =
        UiFactory::image(canvas, {"screen", RectSpec::fill({10, 10}, {10, 10}), kBlack, {}, false}).entity();
    frameOf(screen, kDimGreen);
    // The corner decoration: a bracket at the top right.
    UiFactory::image(screen, {"bianJiaoLiao", RectSpec::at({1, 1}, {60, 4}, {-40, -8}), kGreen, {}, false});
    UiFactory::image(screen, {"bianJiaoLiao2", RectSpec::at({1, 1}, {4, 40}, {-12, -26}), kGreen, {}, false});

    TextDef title;
    title.name = "标题";
    title.rect = RectSpec::at({1, 0}, {420, 50}, {-230, 150});
    title.text = "<color=#3de0ff>SECTOR DRIFT</color>  星区漂流";
    title.fontSize = 34;
    UiFactory::text(screen, title);

    sd::ui::Text& statusText = termText(screen, "主菜单", RectSpec::at({0, 0}, {520, 44}, {420, 30}), 16, kDimGreen,
                                        Alignment::LowerLeft);
    auto& home = statusText.entity().addComponent<NewMainMenuView>();
    home.statusLabel = &statusText;

    // The robot's line on top, with its emote, and the pilot's name label on the right.
    auto& emote = UiFactory::image(screen, {"robotEmjoy", RectSpec::at({0, 1}, {44, 44}, {40, -30}), sd::Color::white(),
                                            sd::Sprite::load("home/emoji_happy.svg"), false});
    emote.preserveAspect = true;
    home.robotEmjoy = &emote.entity();
    for (const char* f : {"emoji_happy.svg", "emoji_wink.svg", "emoji_surprise.svg", "emoji_love.svg"})
        home.robotEmjoys.push_back(sd::Sprite::load(std::string("home/") + f));
    auto& finger = UiFactory::image(screen, {"shouZhi", RectSpec::at({0, 1}, {30, 30}, {80, -30}), sd::Color::white(),
                                             sd::Sprite::load("home/finger.svg"), false});
    finger.preserveAspect = true;
    home.shouZhi = &finger.entity();
    home.robotText = &termText(screen, "robotText", RectSpec::at({0, 1}, {520, 36}, {340, -30}), 22, kGreen,
                               Alignment::MiddleLeft);
    sd::Entity& nameBox = UiFactory::rect(screen, "nameBox", RectSpec::at({1, 1}, {220, 36}, {-150, -30})).entity();
    home.name = &termText(nameBox, "name", RectSpec::fill(), 20, content::hud::colors::kAmber, Alignment::MiddleRight);
    nameBox.setActive(false);

    // The desk: side buttons, texts, counters and the start button (hidden with the panels).
    sd::Entity& desk = UiFactory::rect(screen, "deskIcons", RectSpec::fill()).entity();
    // Seven buttons from 80 px below the top edge, 46 px apart: the last ends 376 px down, inside
    // the 468 px that a 21:9 phone leaves the canvas (the shortest screen it has to fit).
    const char* const sides[][2] = {{"deskTopButton", "桌面"},       {"qiandaoButton", "每日签到"},
                                    {"rankingButton", "世界排行榜"}, {"mainMenu_openBox", "打开盒子"},
                                    {"pingmuSetButton", "屏幕设置"}, {"QQbutton", "玩家Q群"},
                                    {"dangAnButton", "档案"}};
    for (std::size_t i = 0; i < std::size(sides); ++i)
        home.sideButtons.push_back(&sideButton(desk, sides[i][0], sides[i][1], -80.0f - 46.0f * static_cast<float>(i)));
    home.deskTopButton = home.sideButtons[0];
    home.qiandaoButton = home.sideButtons[1];
    home.rankingButton = home.sideButtons[2];
    home.mainMenu_openBox = home.sideButtons[3];
    home.pingmuSetButton = home.sideButtons[4];
    home.QQbutton = home.sideButtons[5];
    home.dangAnButton = home.sideButtons[6];
    home.viewButtonDi =
        &UiFactory::image(desk, {"viewButtonDi", RectSpec::at({0, 1}, {6, 40}, {12, -80}), kGreen, {}, false}).entity();
    home.viewButtonDi->setActive(false);

    home.playerInfoBiankuang =
        &UiFactory::image(desk, {"playerInfoBiankuang", RectSpec::at({0, 1}, {2, 300}, {160, -230}), kDimGreen, {}, false})
             .entity();
    home.PostionInfoText = &termText(desk, "PostionInfoText", RectSpec::at({0, 1}, {420, 60}, {385, -95}), 20);
    home.PlayerInfoText = &termText(desk, "PlayerInfoText", RectSpec::at({0, 1}, {420, 200}, {385, -240}), 20);

    termText(desk, "coinLabel", RectSpec::at({1, 1}, {120, 30}, {-190, -90}), 18, kDimGreen, Alignment::MiddleRight,
             "金币");
    home.coinText = &termText(desk, "coinText", RectSpec::at({1, 1}, {120, 30}, {-80, -90}), 24,
                              content::hud::colors::kAmber, Alignment::MiddleRight, "0");
    termText(desk, "signalLabel", RectSpec::at({1, 1}, {120, 30}, {-190, -130}), 18, kDimGreen, Alignment::MiddleRight,
             "信号币");
    home.sianlCoinText = &termText(desk, "sianlCoinText", RectSpec::at({1, 1}, {120, 30}, {-80, -130}), 24,
                                   content::hud::colors::kCyan, Alignment::MiddleRight, "0");
    termText(desk, "shangZhiLabel", RectSpec::at({1, 1}, {120, 30}, {-190, -170}), 18, kDimGreen, Alignment::MiddleRight,
             "熵值");
    home.shangZhiText = &termText(desk, "shangZhiText", RectSpec::at({1, 1}, {120, 30}, {-80, -170}), 24, kGreen,
                                  Alignment::MiddleRight, "0");

    ButtonDef go;
    go.name = "startButton";
    go.rect = RectSpec::at({0.5f, 0}, {220, 60}, {60, 90});
    go.color = kGreen;
    go.label = "> 开始";
    go.fontSize = 28;
    go.labelColor = kBlack;
    home.startButton = &UiFactory::button(desk, go);
    home.startButton->onClick().addListener([&home] { home.startRun(); });
    // The hangar beside it: the ship-change carousel and the module screen.
    ButtonDef hangar;
    hangar.name = "jiKuButton";
    hangar.rect = RectSpec::at({0.5f, 0}, {120, 60}, {244, 90});
    hangar.color = sd::Color::rgb8(0x33, 0xff, 0x66, 36);
    hangar.label = "机库";
    hangar.fontSize = 26;
    hangar.labelColor = kGreen;
    home.jiKuButton = &UiFactory::button(desk, hangar);
    // The daily sector in the right column under the boxes: its name over the day's best
    // (written by the screen).
    ButtonDef daily = hangar;
    daily.name = "dailyButton";
    daily.rect = RectSpec::at({1, 1}, {200, 48}, {-120, -262});
    daily.label = "每日星区";
    daily.fontSize = 20;
    home.dailyButton = &UiFactory::button(desk, daily);
    termText(desk, "keys", RectSpec::at({0.5f, 0}, {720, 20}, {60, 44}), 14, kDimGreen, Alignment::MiddleCenter,
             "Tab / ↑↓ 选择    Enter 确认    Esc 返回    空格 开始    C 机库    D 每日星区");

    // The help panel shown once after the tutorial.
    sd::Entity& help = UiFactory::image(screen, {"helpPanel", RectSpec::at({0.5f, 0.5f}, {460, 150}, {60, 0}),
                                                 sd::Color::rgb8(0x02, 0x10, 0x06, 240), {}, false})
                           .entity();
    frameOf(help, kGreen);
    termText(help, "helpText", RectSpec::fill({16, 12}, {16, 12}), 18, kGreen, Alignment::UpperLeft,
             "> 教程完成\n你获得了一个叠加态盒子。\n点 [打开盒子] 看看里面有什么。");
    help.setActive(false);
    home.helpPanel = &help;

    home.BoxInfoText = &termText(desk, "BoxInfoText", RectSpec::at({1, 1}, {300, 28}, {-170, -215}), 17,
                                 content::hud::colors::kAmber, Alignment::MiddleRight);
    // The bar that sweeps across when a run starts (scaled from 0 to 136 times its width).
    home.backView = &UiFactory::image(canvas, {"backView", RectSpec::at({0, 0.5f}, {7, 560}, {0, 0}, {0, 0.5f}),
                                               sd::Color::rgb8(0x06, 0x2a, 0x12), {}, true})
                         .entity();
    home.rankUI = &buildRankView(canvas);
    buildPanels(canvas, desk, home);
    addHomeMusic(scene);
    addHomePilots(scene);

    // The sign-in dialog.
    sd::Entity& sign = UiFactory::image(canvas, {"qiandaoView", RectSpec::at({0.5f, 0.5f}, {420, 200}),
                                                 sd::Color::rgb8(0x02, 0x10, 0x06, 250), {}, true})
                           .entity();
    frameOf(sign, kGreen);
    termText(sign, "qiandaoText", RectSpec::at({0.5f, 1}, {380, 80}, {0, -50}), 22, kGreen, Alignment::MiddleCenter,
             "> 每日签到\n观看一段视频，获得 100 金币");
    ButtonDef yes = go;
    yes.name = "qiandaoView_qiandao";
    yes.rect = RectSpec::at({0.5f, 0}, {160, 50}, {-90, 40});
    yes.label = "签到";
    yes.fontSize = 22;
    home.qiandaoView_qiandao = &UiFactory::button(sign, yes);
    ButtonDef no = yes;
    no.name = "qiandaoView_quxiao";
    no.rect = RectSpec::at({0.5f, 0}, {160, 50}, {90, 40});
    no.label = "取消";
    no.color = sd::Color::rgb8(0x33, 0xff, 0x66, 50);
    no.labelColor = kGreen;
    home.qiandaoView_quxiao = &UiFactory::button(sign, no);
    home.qiandaoView = &sign;

    // The shutters of the view change: black bars at the top and the bottom edge, closed.
    home.backGroup_Black_shang =
        &UiFactory::image(canvas, {"backGroup_Black_shang", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {}}, sd::Color::black(),
                                   {}, false})
             .entity();
    home.backGroup_Black_xia =
        &UiFactory::image(canvas, {"backGroup_Black_xia", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {}}, sd::Color::black(),
                                   {}, false})
             .entity();
    for (sd::Entity* s : {home.backGroup_Black_shang, home.backGroup_Black_xia}) s->setLocalScale({1, 0, 1});
    home.logoPanel = &buildLogoPanel(canvas);  // over everything
}

}  // namespace content
