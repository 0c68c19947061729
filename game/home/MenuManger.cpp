/*
 * Runs the pause menu: it types out how far the run has come and offers four buttons in a
 * two-by-two grid. focus_ holds the chosen cell, 0 to 3; moveFocus changes it, placeMarker shows
 * it, and buttonAt turns it into the button that Enter presses. Resuming and the layout panel are
 * handed to UIManger, while sound and the way home are handled here. Once leaving_ is set, update
 * ignores input until the home scene loads.
 */
#include "game/home/MenuManger.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/CommonUtils.h"
#include "game/flow/RunState.h"
#include "game/hud/UIManger.h"
#include "game/waves/EnemyMaveManger.h"

// Static, so the choice outlasts a single menu; a new one reads it in writeSoundLabel.
bool MenuManger::isMusic = true;

std::string MenuManger::standing() {
    EnemyMaveManger* w = EnemyMaveManger::instance;
    // Without a wave manager both figures are 0 rather than the text being left out.
    const int sector = w ? w->nowMaveLV : 0;
    const int kills = w ? w->zongKillEnemyNum : 0;
    return "到达星区：" + CommonUtils::bulingNum(sector) + "\n击杀敌人：" + std::to_string(kills);
}

void MenuManger::start() {
    if (showText) {
        sd::ui::Text* t = showText;
        t->setText("");
        // standing() is evaluated once here, so the figures stay the same while they are typed.
        sd::Tweens::typeText(t->entity(), [t](const std::string& s) { t->setText(s); }, standing(), 1.6f);
    }
    if (button1) button1->onClick().addListener([this] { resume(); });
    if (button2) button2->onClick().addListener([this] { toggleSound(); });
    if (button3) button3->onClick().addListener([this] { goHome(); });
    if (button4) button4->onClick().addListener([this] { openLayout(); });
    if (di) di->setActive(false);
    // The sound may have been switched off in an earlier menu, so the label cannot be left at its
    // designed text.
    writeSoundLabel();
    placeMarker();
}

void MenuManger::onEnable() {
    // The choice starts from button1 again whenever the menu is enabled.
    focus_ = 0;
    placeMarker();
}

sd::ui::Button* MenuManger::buttonAt(int i) const {
    switch (i) {
        case 0: return button1;
        case 1: return button2;
        case 2: return button3;
        case 3: return button4;
        default: return nullptr;
    }
}

// Takes steps of -1, 0 or 1; adding 2 before the remainder keeps it from going negative. From
// button1 (focus_ 0), dx = -1 gives column (0 - 1 + 2) % 2 = 1, so button2.
void MenuManger::moveFocus(int dx, int dy) {
    // button1 button2 / button3 button4: a column step and a row step, each wrapping.
    const int col = ((focus_ % 2) + dx + 2) % 2;
    const int row = ((focus_ / 2) + dy + 2) % 2;
    // From button2 (focus_ 1), dy = 1 gives row 1 and column 1, so 1 * 2 + 1 = 3, button4.
    focus_ = row * 2 + col;
    placeMarker();
}

void MenuManger::placeMarker() {
    sd::ui::Button* b = buttonAt(focus_);
    if (!focusMarker || !b) return;
    auto* marker = sd::ui::RectTransform::of(*focusMarker);
    auto* target = sd::ui::RectTransform::of(b->entity());
    if (marker && target) marker->setAnchoredPosition(target->anchoredPosition());
}

void MenuManger::writeSoundLabel() {
    // The label is expected as the button's first child; without children there is nothing to
    // write on.
    if (!button2 || button2->entity().childCount() == 0) return;
    if (auto* label = button2->entity().child(0)->getComponent<sd::ui::Text>())
        label->setText(isMusic ? "音效：OFF" : "音效：ON");  // what pressing it does
}

void MenuManger::resume() {
    if (UIManger* ui = UIManger::instance) {
        ui->isStopView = false;
        ui->hideStopView();
    }
}

void MenuManger::toggleSound() {
    isMusic = !isMusic;
    // Muting acts on the master volume, so it covers more than music. Switching back restores the
    // volume from the settings.
    sd::Audio::setMasterVolume(isMusic ? sd::Settings::current().masterVolume : 0.0f);
    writeSoundLabel();
}

void MenuManger::goHome() {
    // A second press during the sweep would otherwise start the bar and the scene load again.
    if (leaving_) return;
    leaving_ = true;
    if (UIManger* ui = UIManger::instance) ui->hideStopViewActive();
    if (!di) {
        sd::SceneManager::load(RunState::kHomeScene);
        return;
    }
    // The bar lives outside the pause view, so it still sweeps once the view is hidden.
    di->setActive(true);
    // The bar must start from zero width, or the stretch would begin from whatever scale it had.
    di->setLocalScale({0, 1, 1});
    // The callback captures nothing, so it does not depend on this menu when the 0.8 s are over.
    sd::Tweens::scaleX(*di, 146.5569f, 0.8f).setEase(sd::Ease::OutQuad).onComplete([] {
        sd::SceneManager::load(RunState::kHomeScene);
    });
}

void MenuManger::openLayout() {
    if (UIManger* ui = UIManger::instance) ui->showLayoutPanel();
}

void MenuManger::update() {
    using sd::Input;
    using sd::Key;
    if (leaving_) return;
    // Esc (and the gamepad's Start and Back) belong to the HUD: they open and close the pause
    // like the menu button (and close the layout panel first when it is open over the pause).
    // The layout panel has the keys while it shows.
    UIManger* ui = UIManger::instance;
    if (ui && ui->layoutPanel && ui->layoutPanel->activeInHierarchy()) return;
    // Tab moves like Right, within the row: from button1 to button2 and back to button1, not down
    // to button3.
    if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::Tab)) moveFocus(1, 0);
    if (Input::getKeyDown(Key::Left)) moveFocus(-1, 0);
    if (Input::getKeyDown(Key::Down)) moveFocus(0, 1);
    if (Input::getKeyDown(Key::Up)) moveFocus(0, -1);
    const sd::Vec2 stick = Input::gamepadStick();
    const bool pushed = std::abs(stick.x) > 0.6f || std::abs(stick.y) > 0.6f;
    if (pushed && !stickHeld_) {
        // The stronger axis decides, and a tie goes to the column: (0.7, -0.9) moves one row down.
        if (std::abs(stick.x) >= std::abs(stick.y))
            moveFocus(stick.x > 0 ? 1 : -1, 0);
        else
            moveFocus(0, stick.y > 0 ? -1 : 1);  // the stick's +y is up, the grid's rows go down
    }
    // Updated on both paths, so a held stick moves once and must come back inside 0.6 on both axes
    // before it moves again.
    stickHeld_ = pushed;
    // Comes after the moves, so an arrow and Enter in the same frame press the newly chosen
    // button.
    if (Input::getKeyDown(Key::Enter) || Input::gamepadButtonDown(Input::kPadA)) {
        if (sd::ui::Button* b = buttonAt(focus_)) b->press();
    } else if (Input::getKeyDown(Key::H)) {
        goHome();
    } else if (Input::getKeyDown(Key::S)) {
        toggleSound();
    } else if (Input::getKeyDown(Key::L)) {
        openLayout();
    }
}
