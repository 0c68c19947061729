// The overlays that come and go over the HUD: the sector banner, the scan line and its
// curtain, the screen's border and outer frame, the tutorial pages, the tip strips and the
// hit strip, the restriction device in the field, the backdrops behind the field, and (over
// everything) the jam and the dead view.
#include <string>

#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "content/templates/FieldKit.h"
#include "engine/animator/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/BackGroundView.h"
#include "game/hud/DeadView.h"
#include "game/hud/ScanLine.h"
#include "game/hud/ScreenBorder.h"
#include "game/hud/SectorBanner.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/hud/XianzhiDevice.h"

namespace content::hud {

using sd::ui::Alignment;
using sd::ui::RectSpec;

namespace {

const sd::Vec2 kCentre{0.5f, 0.5f};

// The banner: a sweep behind (its animator's "isclose" fades it) and the band with the
// sector's number (child 0), a small line (child 1) and the "星区" caption (child 2).
void buildBanner(HudBuild& b) {
    sd::Entity& holder = rect(b.canvas, "banner", RectSpec::at(kCentre, {960, 120}, {0, 96})).entity();
    auto& banner = holder.addComponent<SectorBanner>();
    b.ui.sectorBanner = &banner;

    auto& sweep = image(holder, "bannerBackGroup", RectSpec::at(kCentre, {960, 120}),
                        colors::kCyan.withAlpha(0.0f), hudSprite("banner_band.svg"));
    auto& anim = sweep.entity().addComponent<sd::Animator>();
    anim.addBool("isclose", true);
    sd::ui::Image* s = &sweep;
    sd::AnimationClip closed(0.1f);
    closed.floatTrack([s](float a) { s->setAlpha(a); }, {{0.0f, 0.0f}});
    sd::AnimationClip open(0.4f);
    open.floatTrack([s](float a) { s->setAlpha(a); }, {{0.0f, 0.0f}, {0.12f, 0.5f}, {0.4f, 0.0f}})
        .localScale(sweep.entity(), {{0.0f, {0.2f, 1, 1}, sd::Ease::OutExpo}, {0.4f, {1, 1, 1}}});
    sd::AnimationClip fading(0.35f);
    fading.floatTrack([s](float a) { s->setAlpha(a); }, {{0.0f, 0.0f}, {0.35f, 0.0f}});
    anim.addState("关", closed);
    anim.addState("开", open);
    anim.addState("收", fading);
    anim.addTransition("关", "开").whenNot("isclose");
    anim.addTransition("开", "收").when("isclose");
    anim.addTransition("收", "开").whenNot("isclose");
    anim.setEnabled(false);
    banner.bannerBackGroupAnim = &anim;

    auto& band = image(holder, "band", RectSpec::at(kCentre, {960, 120}), sd::Color::white(),
                       hudSprite("banner_band.svg"));
    sd::Entity& bd = band.entity();
    bd.setActive(false);
    banner.banner = &bd;
    auto& number = text(bd, "number", RectSpec::at(kCentre, {300, 80}, {28, -2}), "", 64,
                        sd::Color::white());
    number.setWrap(false);
    auto& small = text(bd, "sub", RectSpec::at(kCentre, {400, 22}, {0, -40}), "", 15, colors::kDim);
    (void)small;
    auto& caption = text(bd, "caption", RectSpec::at(kCentre, {90, 40}, {-86, -4}), "星区", 28,
                         colors::kCyan, Alignment::MiddleRight);
    banner.caption = &caption.entity();
}

// The scan: the line waits below the screen, the curtain above it.
void buildScanLine(HudBuild& b) {
    sd::Entity& holder = rect(b.canvas, "扫描", RectSpec::fill()).entity();
    auto& scan = holder.addComponent<ScanLine>();
    b.ui.scanLine = &scan;
    auto& curtain = image(holder, "scanLineMubu", RectSpec::at(kCentre, {1400, 220}, {0, 420}),
                          sd::Color::white(), hudSprite("scan_curtain.svg"));
    curtain.entity().setActive(false);
    scan.scanLineMubu = &curtain.entity();
    auto& line = image(holder, "scanLine", RectSpec::at(kCentre, {1400, 40}, {0, -320}),
                       sd::Color::white(), hudSprite("scan_line.svg"));
    line.entity().setActive(false);
    scan.scanLine = &line.entity();
    image(line.entity(), "inner", RectSpec::at(kCentre, {1400, 2}), sd::Color::white());
}

// The border over the screen (white at rest), the outer frame, and the shake's HUD.
void buildBorder(HudBuild& b) {
    auto& border = image(b.canvas, "screenBorder", RectSpec::fill(), sd::Color::white(),
                         hudSprite("screen_border.svg"));
    auto& sb = border.entity().addComponent<ScreenBorder>();
    sb.screenBorder = &border.entity();
    sb.hud = &b.canvas;
    b.ui.screenBorder = &sb;

    sd::Entity& frame = rect(b.canvas, "waiBiankuang", RectSpec::fill({12, 12}, {12, 12})).entity();
    const sd::Color rim = colors::kCyan.withAlpha(0.3f);
    image(frame, "上", {{0, 1}, {1, 1}, {0.5f, 1}, {-60, 2}, {0, 0}}, rim);
    image(frame, "下", {{0, 0}, {1, 0}, {0.5f, 0}, {-60, 2}, {0, 0}}, rim);
    image(frame, "左", {{0, 0}, {0, 1}, {0, 0.5f}, {2, -60}, {0, 0}}, rim);
    image(frame, "右", {{1, 0}, {1, 1}, {1, 0.5f}, {2, -60}, {0, 0}}, rim);
    sb.waiBiankuang = &frame;
}

// The two tutorial pages, over the middle of the screen's lower half.
sd::Entity& tutorialPage(HudBuild& b, const char* name, const char* title, const char* body) {
    auto& page = image(b.canvas, name, RectSpec::at({0.5f, 0}, {360, 132}, {0, 150}),
                       sd::Color::white(), hudSprite("tutorial_panel.svg"));
    sd::Entity& p = page.entity();
    text(p, "标题", RectSpec::at({0.5f, 1}, {320, 26}, {8, -15}), title, 16, colors::kGreen,
         Alignment::MiddleLeft);
    text(p, "说明", RectSpec::at(kCentre, {320, 80}, {0, -14}), body, 16, colors::kText);
    p.setActive(false);
    return p;
}

void buildTutorialPages(HudBuild& b) {
    b.ui.helpSance = &tutorialPage(b, "helpSance", "教程  空间限制装置",
                                   "装置已充能。点击右下方亮起的六边形按钮（键盘 L，手柄 Y），锁定这片空间。");
    b.ui.helpSance2 = &tutorialPage(b, "helpSance2", "教程  首领已击败",
                                    "充能后可再次启动空间限制装置（L / 手柄 Y），然后继续前进。");
}

// The tip strips (under the sector's counters, slid in from the left edge to the middle: the
// sides are full on a narrow phone; the signal's strip below the robot's speech bubble, which
// grows to the right at its height) and the
// hit strip (top, right of the sector's counters; it drops in from above).
void buildTips(HudBuild& b) {
    TipDialog* tips = b.refs.scene->findComponent<TipDialog>(true);
    if (!tips) return;
    sd::Entity& holder = rect(b.canvas, "tips", RectSpec::at({0.5f, 1}, {0, 0}, {0, -102})).entity();
    tips->inX = 0;
    tips->outX = -760;
    struct Strip {
        TipDialogType kind;
        float y;
    };
    for (Strip s : {Strip{TipDialogType::EnemyTip, 0}, Strip{TipDialogType::SignalTip, -80}}) {
        auto& strip = image(holder, s.kind == TipDialogType::EnemyTip ? "敌人提示" : "信号提示",
                            RectSpec::at(kCentre, {250, 34}, {tips->outX, s.y}), sd::Color::white(),
                            hudSprite("tip_strip.svg"));
        auto& label = text(strip.entity(), "文字", RectSpec::fill({16, 0}, {8, 0}), "", 16,
                           s.kind == TipDialogType::EnemyTip ? colors::kAmber : colors::kGreen,
                           Alignment::MiddleLeft);
        label.setWrap(false);
        tips->list.push_back(TipLog{s.kind, &strip.entity(), false});
    }

    // The hit strip comes down at the top right, left of the tutorial's skip button (which
    // ends 208 px from the right edge) and of the menu button, at every screen width: its
    // holder is pinned to the top right corner, the strip's centre 318 px in from the edge.
    sd::Entity& top = rect(b.canvas, "hitHolder", RectSpec::at({1, 1}, {0, 0}, {-318, -270})).entity();
    auto& hit = image(top, "PlayerHP", RectSpec::at(kCentre, {180, 32}, {0, tips->hitRestY}),
                      sd::Color::white(), hudSprite("hit_strip.svg"));
    text(hit.entity(), "文字", RectSpec::fill({34, 0}, {34, 0}), "船体受损", 16, colors::kRed);
    hit.entity().setLocalScale({tips->hitRestScaleX, 1, 1});
    tips->PlayerHP = &hit.entity();
}

// The restriction device in the field (hidden until it is switched on) and the button's
// handler, on the HUD canvas.
void buildXianzhiDevice(HudBuild& b) {
    sd::Entity& device = b.refs.scene->createEntity("限制装置");
    device.addComponent<sd::SpriteRenderer>(spriteOfWidth("run/xianzhi_device.svg", 5.0f))
        .setSortingOrder(-5);
    device.setActive(false);
    auto& x = b.canvas.addComponent<XianzhiDevice>();
    x.ui = &b.ui;
    x.xianzhi = &device;
    b.ui.xianzhiDevice = &x;
}

// The backdrop: a world sprite behind everything, carried by the camera, big enough for the
// widest screen at the zoomed-out view.
void buildBackground(HudBuild& b) {
    auto& view = b.canvas.addComponent<BackGroundView>();
    constexpr float kWidth = 52.0f;  // world units
    for (int i = 1; i <= 4; ++i)
        view.backGrounds.push_back(
            spriteOfWidth("backgrounds/bg_" + std::to_string(i) + ".svg", kWidth));
    sd::Entity* cam = b.refs.camera;
    sd::Entity& back = b.refs.scene->createEntity("backGroundSprite", cam);
    back.setLocalPosition({0, 0, 8});
    auto& whole = back.addComponent<sd::SpriteRenderer>(view.backGrounds[0]);
    whole.setEnabled(false);
    view.backGroundSprite = &whole;
    // Four by three tiles, each about a quarter of the width across.
    view.columns = 4;
    const int rows = 3;
    const float height = kWidth * 540.0f / 960.0f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < view.columns; ++c) {
            sd::Entity& tile = b.refs.scene->createEntity("片", &back);
            tile.setLocalPosition({(c + 0.5f) * kWidth / view.columns - 0.5f * kWidth,
                                   0.5f * height - (r + 0.5f) * height / rows, 0});
            tile.setLocalScale({1.01f, 1.01f, 1});  // a hair of overlap: no seams
            auto& look = tile.addComponent<sd::SpriteRenderer>(view.backGrounds[0]);
            look.setSortingOrder(-1000);
            view.tiles.push_back(&look);
        }
    view.show(view.backGrounds[0]);
    b.ui.backGroundView = &view;
}

}  // namespace

void buildOverlays(HudBuild& b) {
    buildBackground(b);
    buildTutorialPages(b);
    buildScanLine(b);
    buildBanner(b);
    buildTips(b);
    buildBorder(b);
    buildXianzhiDevice(b);
}

// Over everything: the jam of the ship's death and the dead view that holds the game-over
// panel.
void buildDeathViews(HudBuild& b) {
    auto& dead = b.canvas.addComponent<DeadView>();
    b.ui.deadView = &dead;
    auto& jam = image(b.canvas, "jamEffectView", RectSpec::fill({-40, -20}, {-40, -20}),
                      sd::Color::white(), hudSprite("jam.svg"));
    jam.entity().setActive(false);
    dead.jamEffectView = &jam.entity();
    sd::Entity& view = rect(b.canvas, "deadView", RectSpec::fill()).entity();
    view.setActive(false);
    dead.deadView = &view;
}

}  // namespace content::hud
