/*
 * Builds the title canvas once in start(), then update() keeps two clocks, total time and time
 * since the wreck, and either one or a player's press ends the run.
 */
#include "game/bot/AttractOverlay.h"

#include "engine/core/Color.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiFactory.h"
#include "game/bot/AttractRun.h"
#include "game/flow/RunState.h"

using namespace sd::ui;

void AttractOverlay::start() {
    // A canvas of its own over the HUD: the title in the upper middle, a dim band behind it.
    sd::Entity& canvas = UiFactory::canvas(entity().scene(), {.name = "AttractCanvas", .sortingOrder = 100, .match = 0.5f});
    UiFactory::image(canvas, {"band", RectSpec::at({0.5f, 0.5f}, {2000, 120}, {0, 120}),
                              sd::Color::rgb8(0x07, 0x0b, 0x1a, 170), {}, false});
    TextDef title;
    title.name = "title";
    title.rect = RectSpec::at({0.5f, 0.5f}, {700, 60}, {0, 140});
    title.text = "<color=#3de0ff>SECTOR DRIFT</color>  星区漂流";
    title.fontSize = 46;
    title.alignment = Alignment::MiddleCenter;
    title.wrap = false;
    UiFactory::text(canvas, title);
    // Copied once the title is filled in, so the hint keeps its centring and stays unwrapped
    // without setting them again.
    TextDef hint = title;
    hint.name = "hint";
    hint.rect = RectSpec::at({0.5f, 0.5f}, {700, 30}, {0, 92});
    hint.text = kHint;
    hint.fontSize = 20;
    hint.color = sd::Color::rgb8(0x33, 0xff, 0x66);
    UiFactory::text(canvas, hint);
}

void AttractOverlay::update() {
    if (!AttractRun::active()) return;
    const float dt = sd::Time::deltaTime();
    seconds_ += dt;
    // Falls back to zero while the run is not over, so only an unbroken wreck counts: one at 20
    // seconds ends the demonstration at about 24, well before the 180 limit.
    wreck_ = RunState::over() ? wreck_ + dt : 0.0f;
    if (sd::Input::playerInput() || wreck_ >= AttractRun::kWreckSeconds || seconds_ >= AttractRun::kLongestSeconds)
        AttractRun::end();
}
