// The story opening over the tutorial run: a terminal on black that types the ship's wake-up,
// the clock and a system call, with a flickering number; then the black opens onto the field
// and a planet drifts past. Played only when the logo splash starts the tutorial.
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/animator/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/extras/OpenScene.h"
#include "game/extras/Time_Des.h"

using sd::ui::Alignment;
using sd::ui::RectSpec;

namespace content {

void buildOpening(GameSceneRefs& refs, sd::Entity* glitch) {
    namespace c = hud::colors;
    sd::Entity& canvas = sd::ui::UiFactory::canvas(
        *refs.scene, {.name = "开场", .sortingOrder = 900, .match = 0.5f});
    auto& black =
        hud::image(canvas, "幕", RectSpec::fill(), sd::Color::rgb8(0x02, 0x05, 0x0c), {}, true);
    sd::Entity& root = black.entity();
    auto& open = root.addComponent<OpenScene>();
    open.player = refs.ship;
    open.glitch = glitch;

    auto line = [&](const char* name, RectSpec r, float size, sd::Color col = c::kGreen) {
        auto& t = hud::text(root, name, r, "", size, col, Alignment::UpperLeft);
        t.setWrap(false);
        return &t;
    };
    open.oneText = line("oneText", RectSpec::at({0, 1}, {600, 120}, {340, -110}), 26);
    open.twoText = line("twoText", RectSpec::at({0, 1}, {200, 36}, {140, -220}), 26);
    open.threeText = line("threeText", RectSpec::at({0, 1}, {200, 36}, {300, -220}), 26, c::kAmber);
    open.fourText = line("fourText", RectSpec::at({0, 1}, {400, 36}, {240, -270}), 26);
    open.randText = line("randText", RectSpec::at({1, 1}, {120, 36}, {-90, -50}), 26, c::kCyan);

    sd::Entity& animated = hud::rect(root, "animator", RectSpec::fill()).entity();
    // The planet waits off to the right, dim; the closing animation opens the black and brings
    // it in.
    sd::Entity& earth =
        hud::image(animated, "earth", RectSpec::at({0.5f, 0.5f}, {260, 260}, {260, -60}),
                   sd::Color::white(), sd::Sprite::load("backdrop/earth.svg"))
            .entity();
    earth.setLocalScale({0.6f, 0.6f, 1});
    open.earth = &earth;

    // The system comes on: a bright line sweeps down the screen once and puts itself away.
    sd::Entity& sweep =
        hud::image(animated, "系统启动", RectSpec::at({0.5f, 1}, {1200, 3}, {0, 0}), c::kCyan)
            .entity();
    sweep.addComponent<Time_Des>();
    sweep.setActive(false);

    auto& anim = animated.addComponent<sd::Animator>();
    sd::AnimationClip reveal(OpenScene::kAnimationSeconds);
    sd::ui::Image* curtain = &black;
    reveal.floatTrack([curtain](float a) { curtain->setAlpha(a); }, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    reveal.localScale(earth, {{0.0f, {0.6f, 0.6f, 1}}, {1.0f, {1.3f, 1.3f, 1}}});
    reveal.localPosition(earth, {{0.0f, {260, -60, 0}}, {1.0f, {420, -160, 0}}});
    reveal.localPosition(sweep, {{0.0f, {0, 270, 0}}, {1.0f, {0, -270, 0}}});
    reveal.event(0.0f, [&sweep] { sweep.setActive(true); });
    anim.addState("Reveal", reveal);
    anim.setEnabled(false);
    open.animator = &animated;
}

}  // namespace content
