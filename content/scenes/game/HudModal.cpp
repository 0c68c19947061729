#include <string>

#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/PauseView.h"
#include "game/hud/UIManger.h"
#include "game/upgrades/BuffCard.h"

namespace content::hud {

using sd::ui::RectSpec;

namespace {

const sd::Vec2 kCentre{0.5f, 0.5f};
/// The buff view's scale once open (its x scale grows from 0 to it): the cards inside are laid
/// out in view pixels, canvas pixels / 1.3801.
constexpr float kViewScale = 1.3801f;

// One card: the face (child 0) with icon, title, text and the install button. Its animator's
// "close" shrinks the card away when the other card is chosen.
BuffCard& buildCard(sd::Entity& view, const std::string& name, float x) {
    sd::Entity& card = rect(view, name, RectSpec::at(kCentre, {190, 240}, {x, -330})).entity();
    card.setActive(false);
    auto& bc = card.addComponent<BuffCard>();

    auto& face = image(card, "face", RectSpec::at(kCentre, {190, 240}), sd::Color::white(),
                       hudSprite("card_face.svg"), true);
    sd::Entity& f = face.entity();
    f.setLocalScale({BuffCard::kFaceScale, BuffCard::kFaceScale, 1});
    bc.iconSprite = &image(f, "icon", RectSpec::at(kCentre, {84, 84}, {0, 60}), sd::Color::white());
    bc.iconSprite->preserveAspect = true;
    bc.title = &text(f, "title", RectSpec::at(kCentre, {178, 30}, {0, 2}), "", 20, colors::kCyan);
    bc.title->setWrap(false);
    bc.content =
        &text(f, "content", RectSpec::at(kCentre, {166, 58}, {0, -40}), "", 14, colors::kText);
    // A mid-tone plate: the white "安装" and the black "正在安装..." both read on it, before
    // and while the bar fills.
    auto& button = image(f, "安装按钮", RectSpec::at(kCentre, {150, 32}, {0, -93}),
                         sd::Color::rgb8(0x5f, 0x7d, 0x99));
    auto& bar = image(button.entity(), "processImage",
                      RectSpec::at({0, 0.5f}, {150, 32}, {0, 0}, {0, 0.5f}), colors::kCyan);
    bar.entity().setLocalScale({0, 1, 1});
    bc.processImage = &bar.entity();
    bc.processImageText = &text(button.entity(), "processImageText", RectSpec::fill(), "安装", 18,
                                sd::Color::white());

    auto& anim = card.addComponent<sd::Animator>();
    anim.addBool("close");
    sd::AnimationClip open(0.1f);
    open.localScale(card, {{0.0f, {1, 1, 1}}});
    sd::AnimationClip close(0.3f);
    close.localScale(card, {{0.0f, {1, 1, 1}, sd::Ease::InBack}, {0.3f, {0, 0, 1}}});
    anim.addState("开", open);
    anim.addState("关", close);
    anim.addTransition("开", "关").when("close");
    anim.addTransition("关", "开").whenNot("close");
    return bc;
}

// The level-up view: two cards and the title; hidden, its x scale 0 until it opens.
void buildBuffView(HudBuild& b) {
    UIManger& ui = b.ui;
    sd::Entity& view =
        rect(b.canvas, "buffView", RectSpec::at(kCentre, {420, 300}, {0, 104})).entity();
    view.setLocalScale({0, kViewScale, 1});
    view.setActive(false);
    ui.buffView = &view;

    BuffCard& a = buildCard(view, "buffCard1", -100);
    BuffCard& c = buildCard(view, "buffCard2", 100);
    a.otherCard = &c.entity();
    c.otherCard = &a.entity();
    ui.buffViewText = &text(view, "buffViewText", RectSpec::at(kCentre, {400, 40}, {0, 0}),
                            "等级提升 >>> ", 26, colors::kCyan);

    // Enabled once the view has opened: the title breathes between cyan and white.
    auto& anim = view.addComponent<sd::Animator>();
    sd::ui::Text* title = ui.buffViewText;
    sd::AnimationClip pulse(1.6f, true);
    pulse.colorTrack([title](sd::Color col) { title->setColor(col); },
                     {{0.0f, colors::kCyan, sd::Ease::InOutSine},
                      {0.8f, sd::Color::white(), sd::Ease::InOutSine},
                      {1.6f, colors::kCyan}});
    anim.addState("呼吸", pulse);
    anim.setEnabled(false);
}

// The pause view: a dim screen and a box. Its animator's "close" fades it out; the HUD hides
// it 1 s after.
void buildStopView(HudBuild& b) {
    sd::Entity& view = rect(b.canvas, "stopView", RectSpec::fill()).entity();
    view.setActive(false);
    b.ui.stopView = &view;
    auto& group = view.addComponent<sd::ui::CanvasGroup>();
    image(view, "暗", RectSpec::fill(), sd::Color(0, 0, 0, 0.55f), {}, true);
    auto& box = image(view, "框", RectSpec::at(kCentre, {380, 180}), colors::kPanel);
    sd::Entity& bx = box.entity();
    image(bx, "上边", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 3}, {0, 0}}, colors::kCyan);
    image(bx, "下边", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {0, 0}}, colors::kCyan);
    text(bx, "暂停", RectSpec::at(kCentre, {300, 56}, {0, 30}), "暂停", 40, colors::kCyan);
    text(bx, "提示", RectSpec::at(kCentre, {340, 30}, {0, -34}), "点击右上角的按钮继续", 17,
         colors::kDim);

    auto& anim = view.addComponent<sd::Animator>();
    anim.addBool("close");
    sd::AnimationClip open(0.25f);
    open.floatTrack([&group](float a) { group.setAlpha(a); }, {{0.0f, 0.0f}, {0.25f, 1.0f}})
        .localScale(bx, {{0.0f, {0.85f, 0.85f, 1}, sd::Ease::OutBack}, {0.25f, {1, 1, 1}}});
    sd::AnimationClip close(0.6f);
    close.floatTrack([&group](float a) { group.setAlpha(a); }, {{0.0f, 1.0f}, {0.6f, 0.0f}})
        .localScale(bx, {{0.0f, {1, 1, 1}}, {0.6f, {0.92f, 0.92f, 1}}});
    anim.addState("开", open);
    anim.addState("关", close);
    anim.addTransition("开", "关").when("close");
    anim.addTransition("关", "开").whenNot("close");
    auto& pause = view.addComponent<PauseView>();
    pause.stopViewAnim = &anim;
    b.ui.pauseView = &pause;
    buildPauseMenu(b, view, bx);
}

}  // namespace

void buildModalViews(HudBuild& b) {
    // The dim layer behind modal views (also what blocks the controls under them).
    auto& dim = image(b.canvas, "screenBackground_break", RectSpec::fill(),
                      sd::Color(0, 0, 0, 0.28235295f), {}, true);
    dim.entity().setActive(false);
    b.ui.screenBackground_break = &dim.entity();
    buildBuffView(b);
    buildStopView(b);
}

}  // namespace content::hud
