/*
 * Gives home screens their common behaviour: registration as the panels' current screen, the
 * pop-up, counting labels, keyboard and stick focus, and the way into the game scene. A derived
 * screen calls becomeCurrent when it is created and stopBeingCurrent when it goes. Per frame,
 * columnStep turns input into a step, moveFocus applies it, and markButton records the result in
 * focus_, which focused reads back.
 */
#include "game/home/HomeScreenBase.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/DailySector.h"
#include "game/flow/RunState.h"

void HomeScreenBase::becomeCurrent(const std::string& placement) {
    current = this;
    sd::RewardedVideo& ads = sd::RewardedVideo::provider();
    ads.setDebugLog(true);
    const sd::Settings& s = sd::Settings::current();
    ads.initialise(s.adAppId, s.adAppKey);
    // The load must follow initialise, which hands over the app's id and key.
    ads.load(placement);
}

void HomeScreenBase::stopBeingCurrent() {
    // Another screen may have registered itself before this one goes, and its registration must
    // survive.
    if (current == this) current = nullptr;
}

void HomeScreenBase::openPop(const std::string& text, float seconds) {
    // ispop holds from here until the slide back ends, so a text arriving meanwhile is dropped,
    // not queued.
    if (ispop || !pop) return;
    if (popText) popText->setText(text);
    ispop = true;
    // Each stage starts from the previous one's completion: with `seconds` at 1.0 the whole run
    // takes 0.4 + 1.0 + 0.4 = 1.8 s.
    sd::Tweens::localMoveY(*pop, popShownY_, 0.4f).setEase(sd::Ease::InOutSine).onComplete([this, seconds] {
        if (!pop) return;
        // Its horizontal scale is already 1: a plain hold.
        sd::Tweens::scaleX(*pop, 1.0f, seconds).onComplete([this] {
            if (!pop) return;
            sd::Tweens::localMoveY(*pop, kPopHiddenY, 0.4f).onComplete([this] { ispop = false; });
        });
    });
}

void HomeScreenBase::countUp(sd::ui::Text* t, float to, float seconds) {
    if (!t) return;
    // The tween outlives this call, so its two lambdas share ownership of the running value.
    auto v = std::make_shared<float>(0.0f);
    t->setText("0");
    sd::Tweens::to(
        t->entity(), [v] { return *v; },
        [v, t](float x) {
            *v = x;
            t->setText(std::to_string(static_cast<long long>(std::floor(x))));
        },
        to, seconds);
}

void HomeScreenBase::markButton(const std::vector<sd::ui::Button*>& column, sd::ui::Button* button) {
    if (!button) return;
    // A button outside the column leaves focus_ as it was, though the marker still moves to it.
    for (std::size_t i = 0; i < column.size(); ++i)
        if (column[i] == button) focus_ = static_cast<int>(i);
    if (!viewButtonDi) return;
    auto* marker = sd::ui::RectTransform::of(*viewButtonDi);
    auto* target = sd::ui::RectTransform::of(button->entity());
    if (!marker || !target) return;
    marker->setAnchoredPosition({marker->anchoredPosition().x, target->anchoredPosition().y});
    viewButtonDi->setActive(true);
}

int HomeScreenBase::columnStep() {
    using sd::Input;
    using sd::Key;
    const float stick = Input::gamepadStick().y;
    const bool pushed = std::abs(stick) > 0.6f;
    // A push counts once: going from 0.7 to 0.9 gives no second step until the stick has come back
    // to 0.6 or less.
    const bool fresh = pushed && !stickHeld_;
    stickHeld_ = pushed;
    if (Input::getKeyDown(Key::Tab) || Input::getKeyDown(Key::Down) || (fresh && stick < 0)) return 1;
    if (Input::getKeyDown(Key::Up) || (fresh && stick > 0)) return -1;
    return 0;
}

void HomeScreenBase::moveFocus(const std::vector<sd::ui::Button*>& column, int step) {
    // Hidden and null buttons are left out, so a step passes over them; a focused button that is
    // now hidden counts as none.
    std::vector<int> shown;
    for (std::size_t i = 0; i < column.size(); ++i)
        if (column[i] && column[i]->entity().activeInHierarchy()) shown.push_back(static_cast<int>(i));
    if (shown.empty() || step == 0) return;
    const int n = static_cast<int>(shown.size());
    int at = step > 0 ? -1 : 0;  // from none: the first going down, the last going up
    for (int k = 0; k < n; ++k)
        if (shown[static_cast<std::size_t>(k)] == focus_) at = k;
    // Adding n keeps the remainder from going negative: with n = 4, at = 0 and step = -1 it gives
    // (-1 + 4) % 4 = 3, the last shown button.
    at = ((at + step) % n + n) % n;
    markButton(column, column[static_cast<std::size_t>(shown[static_cast<std::size_t>(at)])]);
}

sd::ui::Button* HomeScreenBase::focused(const std::vector<sd::ui::Button*>& column) const {
    if (focus_ < 0 || focus_ >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<std::size_t>(focus_)];
}

void HomeScreenBase::letRunIn(const std::shared_ptr<sd::SceneLoad>& load) {
    // The daily sector is built fresh from its own seed (the background load drew from this
    // session's).
    if (load && !DailySector::armed())
        load->allowActivation();
    else
        sd::SceneManager::load(RunState::kGameScene);
}
