/*
 * Shows the run's score over the HUD with one way out, back to the home screen. open finds or
 * builds the panel, then resets it for this death, so one panel serves repeated openings. The
 * button and the keys polled in update both end in goHome, where leaving_ lets a single request
 * through.
 */
#include "game/hud/DeadPanel.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/hud/GameOverViewEffect.h"

using namespace sd::ui;

DeadPanel& DeadPanel::open(sd::Entity& canvas, int score) {
    sd::Entity* e = canvas.findPath("DeadPanel");
    DeadPanel* panel = e ? e->getComponent<DeadPanel>() : nullptr;
    // The widgets and the button's listener are made only here, so reopening never adds a second
    // listener.
    if (!panel) {
        ImageDef back;
        back.name = "DeadPanel";
        back.rect = RectSpec::fill();
        back.color = sd::Color(0.03f, 0.04f, 0.10f, 0.78f);  // dims the field
        back.raycastTarget = false;  // only its button takes taps; the HUD under it still answers
        Image& img = UiFactory::image(canvas, back);
        panel = &img.entity().addComponent<DeadPanel>();
        panel->build();
    }
    panel->entity().setActive(true);
    panel->entity().setSiblingIndex(canvas.childCount());  // over the rest of the HUD
    // Cleared at each opening; left set from an earlier one, it would make goHome ignore the
    // button and the keys.
    panel->leaving_ = false;
    if (panel->scoreText_) panel->scoreText_->setText("本局得分  " + std::to_string(score));
    return *panel;
}

void DeadPanel::build() {
    sd::Entity& root = entity();
    TextDef title;
    title.name = "Title";
    title.rect = RectSpec::at({0.5f, 0.5f}, {600, 70}, {0, 90});
    title.text = "飞船已损毁";
    title.fontSize = 48;
    title.color = sd::Color::rgb8(0xff, 0x4d, 0x8d);
    UiFactory::text(root, title);

    TextDef score;
    score.name = "Score";
    score.rect = RectSpec::at({0.5f, 0.5f}, {600, 44}, {0, 20});
    score.fontSize = 28;
    score.color = sd::Color::rgb8(0xff, 0xc8, 0x57);
    // Kept because open rewrites this text with each run's score, while the title stays fixed.
    scoreText_ = &UiFactory::text(root, score);

    ButtonDef back;
    back.name = "backButton";
    back.rect = RectSpec::at({0.5f, 0.5f}, {260, 64}, {0, -70});
    back.color = sd::Color::rgb8(0x3d, 0xe0, 0xff);
    back.label = "返回主界面";
    back.fontSize = 28;
    back.labelColor = sd::Color::rgb8(0x07, 0x0b, 0x1a);
    UiFactory::button(root, back).onClick().addListener([this] { goHome(); });
}

void DeadPanel::update() {
    using sd::Input;
    using sd::Key;
    // Enter or Space confirms the panel's one button (J and the gamepad's first button too).
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::J) ||
        Input::gamepadButtonDown(0))
        goHome();
}

void DeadPanel::goHome() {
    // A click and a key press can both arrive before the scene changes; the second one stops here.
    if (leaving_) return;
    leaving_ = true;
    GameOverViewEffect::returnHome();
}
