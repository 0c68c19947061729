#include <string>

#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/hud/UIManger.h"
#include "game/upgrades/KillSystemManger.h"

namespace content::hud {

using sd::ui::Alignment;
using sd::ui::RectSpec;

namespace {

const sd::Vec2 kTopLeft{0, 1};

// Top left: the player's panel (hit points, level, experience, kills). Its animator's "close"
// slides the contents up out of sight while a modal view is open.
void buildPlayerBody(HudBuild& b) {
    UIManger& ui = b.ui;
    sd::Entity& holder =
        rect(b.canvas, "playerBody", RectSpec::at(kTopLeft, {320, 96}, {18, -14}, kTopLeft))
            .entity();
    sd::Entity& body =
        rect(holder, "内容", RectSpec::at(kTopLeft, {320, 96}, {0, 0}, kTopLeft)).entity();
    auto& group = body.addComponent<sd::ui::CanvasGroup>();

    auto& anim = holder.addComponent<sd::Animator>();
    anim.addBool("close");
    sd::AnimationClip open(0.25f);
    open.localPosition(body, {{0.0f, {0, 60, 0}, sd::Ease::OutCubic}, {0.25f, {0, 0, 0}}})
        .floatTrack([&group](float a) { group.setAlpha(a); }, {{0.0f, 0.0f}, {0.25f, 1.0f}});
    sd::AnimationClip close(0.3f);
    close.localPosition(body, {{0.0f, {0, 0, 0}, sd::Ease::InCubic}, {0.3f, {0, 120, 0}}})
        .floatTrack([&group](float a) { group.setAlpha(a); }, {{0.0f, 1.0f}, {0.3f, 0.0f}});
    anim.addState("开", open);
    anim.addState("关", close);
    anim.addTransition("开", "关").when("close");
    anim.addTransition("关", "开").whenNot("close");
    ui.playerBody = &anim;

    image(body, "心", RectSpec::at(kTopLeft, {34, 34}, {0, 2}, kTopLeft), sd::Color::white(),
          hudSprite("hp_heart.svg"));

    // The gauge: child 0 its track, child 1 the buffer bar, child 2 the body bar with the number.
    sd::Entity& gauge =
        rect(body, "HPshow", RectSpec::at(kTopLeft, {214, 20}, {42, -7}, kTopLeft)).entity();
    ui.HPshow = &gauge;
    image(gauge, "底", RectSpec::fill(), colors::kTrack);
    for (int i = 0; i < 2; ++i) {
        const bool buffer = i == 0;
        auto& bar = image(gauge, buffer ? "缓冲" : "血条", RectSpec::fill({2, 2}, {2, 2}),
                          buffer ? sd::Color::rgb8(255, 214, 222, 210) : colors::kRed);
        bar.type = sd::ui::ImageType::Filled;
        if (buffer) continue;
        // The number is drawn large and scaled down (0.365 at rest; it pops to 0.375).
        auto& number =
            text(bar.entity(), "HP", RectSpec::at({1, 0.5f}, {160, 64}, {12, 0}, {0, 0.5f}), "", 56,
                 sd::Color::white(), Alignment::MiddleLeft);
        number.setAlpha(0);
        number.entity().setLocalScale({0.365f, 0.365f, 1});
    }

    text(body, "LV", RectSpec::at(kTopLeft, {34, 24}, {2, -40}, kTopLeft), "LV", 17, colors::kCyan,
         Alignment::MiddleLeft);
    ui.playerLvText =
        &text(body, "playerLvText", RectSpec::at(kTopLeft, {40, 28}, {32, -38}, kTopLeft), "0", 24,
              colors::kText, Alignment::MiddleLeft);

    sd::ui::ScrollbarDef exp;
    exp.name = "LvbarView";
    exp.rect = RectSpec::at(kTopLeft, {184, 8}, {72, -48}, kTopLeft);
    exp.size = 0;
    exp.track = colors::kTrack;
    exp.handle = colors::kAmber;
    sd::ui::Scrollbar& bar = sd::ui::UiFactory::scrollbar(body, exp);
    // A gauge, not a control: nothing under it takes a touch.
    for (auto* img : bar.entity().getComponentsInChildren<sd::ui::Image>(true))
        img->setRaycastTarget(false);
    ui.LvbarView = &bar;

    text(body, "击杀", RectSpec::at(kTopLeft, {48, 22}, {2, -66}, kTopLeft), "击杀", 16,
         colors::kDim, Alignment::MiddleLeft);
    ui.killNumText =
        &text(body, "killNumText", RectSpec::at(kTopLeft, {80, 24}, {46, -65}, kTopLeft), "0", 20,
              colors::kAmber, Alignment::MiddleLeft);
}

// Top centre: the sector number and the kills against its goal.
void buildSectorPanel(HudBuild& b) {
    UIManger& ui = b.ui;
    sd::Entity& panel =
        rect(b.canvas, "星区面板", RectSpec::at({0.5f, 1}, {280, 70}, {0, -10}, {0.5f, 1}))
            .entity();
    text(panel, "星区", RectSpec::at({0.5f, 1}, {80, 34}, {-46, -2}, {1, 1}), "星区", 18,
         colors::kDim, Alignment::MiddleRight);
    ui.xingquText =
        &text(panel, "xingquText", RectSpec::at({0.5f, 1}, {100, 34}, {-38, -2}, {0, 1}), "1", 30,
              colors::kText, Alignment::MiddleLeft);
    text(panel, "目标", RectSpec::at({0.5f, 1}, {60, 26}, {-34, -38}, {1, 1}), "目标", 15,
         colors::kDim, Alignment::MiddleRight);
    ui.guanQia_kill =
        &text(panel, "guanQia_kill", RectSpec::at({0.5f, 1}, {40, 26}, {-8, -38}, {1, 1}), "0", 20,
              colors::kAmber, Alignment::MiddleRight);
    text(panel, "斜线", RectSpec::at({0.5f, 1}, {16, 26}, {0, -38}, {0.5f, 1}), "/", 18,
         colors::kDim);
    ui.guanQia_needKill =
        &text(panel, "guanQia_needKill", RectSpec::at({0.5f, 1}, {60, 26}, {8, -38}, {0, 1}), "0",
              20, colors::kText, Alignment::MiddleLeft);
}

// Right edge: a column that slides out with the player's panel; it holds the kill streak.
void buildRightColumn(HudBuild& b) {
    UIManger& ui = b.ui;
    // The column's origin sits 480 canvas pixels left of the right edge, so the open (459.2)
    // and closed (555) places are at the edge whatever the canvas width.
    sd::Entity& holder =
        rect(b.canvas, "右侧", RectSpec::at({1, 0.62f}, {0, 0}, {-480, 0})).entity();
    sd::Entity& column =
        rect(holder, "rightIcon", RectSpec::at({0.5f, 0.5f}, {0, 0}, {459.2f, 0})).entity();
    ui.rightIcon = &column;

    sd::Entity& combo = rect(column, "连杀", RectSpec::at({0.5f, 0.5f}, {0, 0}, {-40, 0})).entity();
    // One combo per scene: an earlier section may have placed it already; it gets its widgets.
    KillSystemManger* found = b.refs.scene->findComponent<KillSystemManger>(true);
    KillSystemManger& kills = found ? *found : combo.addComponent<KillSystemManger>();
    auto& icon = image(combo, "killIcon", RectSpec::at({0.5f, 0.5f}, {40, 40}, {18, 46}),
                       sd::Color::white(), hudSprite("kill_icon.svg"));
    icon.setAlpha(0);
    icon.entity().setActive(false);
    kills.killIcon = &icon;
    // Drawn small and scaled up (3.5 at rest, 5 at the pop); it hides by sliding to x 83.7,
    // past the screen's edge.
    auto& number =
        text(combo, "killText", RectSpec::at({0.5f, 0.5f}, {30, 16}, {83.7f, 0}, {0, 0.5f}), "0",
             14, colors::kAmber, Alignment::MiddleLeft);
    number.setWrap(false);
    number.entity().setLocalScale({3.5f, 3.5f, 3.2f});
    kills.killText = &number;
    // From local x 1 the screen's edge is 59.8 canvas pixels away (the column's 20.8, the
    // combo's 40, less 1) at every aspect, the column being pinned to the right edge; a few
    // pixels stay clear. Wider numbers rest further left.
    kills.killRoom = 59.8f - 6.0f;
    auto& label =
        text(number.entity(), "连击", RectSpec::at({0, 0.5f}, {60, 14}, {0, -10}, {0, 0.5f}),
             "连击", 14, colors::kDim, Alignment::MiddleLeft);
    label.entity().setLocalScale({1 / 3.5f, 1 / 3.5f, 1});
}

// Coordinates under the menu button.
void buildCoordinates(HudBuild& b) {
    b.ui.zuobiao = &text(b.canvas, "zuobiao", RectSpec::at({1, 1}, {240, 20}, {-18, -78}, {1, 1}),
                         "x:0  y:0", 14, colors::kDim, Alignment::MiddleRight);
}

// The task plan: scaled to 0 until it pops open at 13 (its contents are authored at 1/13).
void buildTaskPlan(HudBuild& b) {
    const float k = 1.0f / 13.0f;
    auto& plan =
        image(b.canvas, "topTaskView",
              RectSpec::at({0.5f, 1}, {300 * k, 132 * k}, {0, -86}, {0.5f, 1}), colors::kPanel);
    plan.entity().setLocalScale({0, 0, 0});
    b.ui.topTaskView = &plan.entity();
    const char* const tasks[] = {"与空间站对接", "收集信号源", "前往跃迁点"};
    for (int i = 0; i < 3; ++i) {
        sd::Entity& row = rect(plan.entity(), "任务" + std::to_string(i + 1),
                               RectSpec::at({0.5f, 1}, {280, 30}, {0, (-44.0f - 30.0f * i) * k}))
                              .entity();
        row.setLocalScale({k, k, 1});
        auto& mark = image(row, "勾", RectSpec::at({0, 0.5f}, {44, 44}, {24, 0}),
                           sd::Color::white(), hudSprite("task_mark.svg"));
        mark.entity().setLocalScale({0, 0, 0});
        image(row, "框", RectSpec::at({0, 0.5f}, {20, 20}, {24, 0}),
              colors::kGreen.withAlpha(0.35f));
        text(row, "名", RectSpec::at({0, 0.5f}, {230, 28}, {46, 0}, {0, 0.5f}), tasks[i], 17,
             colors::kText, Alignment::MiddleLeft);
    }
    auto& title = text(plan.entity(), "标题", RectSpec::at({0.5f, 1}, {280, 24}, {0, -16 * k}),
                       "任务计划", 17, colors::kAmber);
    title.entity().setLocalScale({k, k, 1});
}

// The navigation sign: invisible until a target is set; child 0 is the pointer that turns
// towards the target. The arrow is kept 54 screen pixels from the top and bottom edges: 40
// canvas pixels keep it whole up to a 2.7 canvas scale (2340 x 1080 is 2.44).
void buildNavigation(HudBuild& b) {
    auto& sign = image(b.canvas, "navigationSign", RectSpec::at({0.5f, 0.5f}, {40, 40}),
                       sd::Color(1, 1, 1, 0), hudSprite("nav_ring.svg"));
    b.ui.navigationSign = &sign.entity();
    auto& pointer = image(sign.entity(), "指针", RectSpec::at({0.5f, 0.5f}, {40, 40}),
                          sd::Color(1, 1, 1, 0), hudSprite("nav_pointer.svg"));
    (void)pointer;
}

}  // namespace

void buildStatus(HudBuild& b) {
    buildPlayerBody(b);
    buildSectorPanel(b);
    buildRightColumn(b);
    buildCoordinates(b);
    buildTaskPlan(b);
    buildNavigation(b);
}

}  // namespace content::hud
