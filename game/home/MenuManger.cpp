#include "game/home/MenuManger.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/CommonUtils.h"
#include "game/flow/RunState.h"
#include "game/hud/UIManger.h"
#include "game/waves/EnemyMaveManger.h"

bool MenuManger::isMusic = true;

std::string MenuManger::standing() {
    EnemyMaveManger* w = EnemyMaveManger::instance;
    const int sector = w ? w->nowMaveLV : 0;
    const int kills = w ? w->zongKillEnemyNum : 0;
    return "到达星区：" + CommonUtils::bulingNum(sector) + "\n击杀敌人：" + std::to_string(kills);
}

void MenuManger::start() {
    if (showText) {
        sd::ui::Text* t = showText;
        t->setText("");
        sd::Tweens::typeText(t->entity(), [t](const std::string& s) { t->setText(s); }, standing(), 1.6f);
    }
    if (button1) button1->onClick().addListener([this] { resume(); });
    if (button2) button2->onClick().addListener([this] { toggleSound(); });
    if (button3) button3->onClick().addListener([this] { goHome(); });
    if (button4) button4->onClick().addListener([this] { openLayout(); });
    if (di) di->setActive(false);
    writeSoundLabel();
}

void MenuManger::writeSoundLabel() {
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
    sd::Audio::setMasterVolume(isMusic ? sd::Settings::current().masterVolume : 0.0f);
    writeSoundLabel();
}

void MenuManger::goHome() {
    if (leaving_) return;
    leaving_ = true;
    if (UIManger* ui = UIManger::instance) ui->hideStopViewActive();
    if (!di) {
        sd::SceneManager::load(RunState::kHomeScene);
        return;
    }
    // The bar lives outside the pause view, so it still sweeps once the view is hidden.
    di->setActive(true);
    di->setLocalScale({0, 1, 1});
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
    // Esc belongs to the HUD: it opens and closes the pause like the menu button (and closes
    // the layout panel first when it is open over the pause). The layout panel has the keys
    // while it shows.
    UIManger* ui = UIManger::instance;
    if (ui && ui->layoutPanel && ui->layoutPanel->activeInHierarchy()) return;
    if (Input::getKeyDown(Key::Enter)) resume();
    else if (Input::getKeyDown(Key::H)) goHome();
    else if (Input::getKeyDown(Key::S)) toggleSound();
    else if (Input::getKeyDown(Key::L)) openLayout();
}
