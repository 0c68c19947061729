/*
 * Runs the splash on two independent tracks: a tween sequence that moves the pictures, and a
 * delayed call that ends it. A press can end it sooner by way of a one-frame routine and skip().
 * Timer and skip both finish in close() or startHelp(), chosen by GameData's isEndHelp, and ended_
 * lets whichever comes first win.
 */
#include "game/extras/LogoAnim.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/extras/OpenScene.h"
#include "game/home/NewMainMenuView.h"
#include "game/profile/GameData.h"

using sd::Tweens;

namespace {
// A press of any kind this frame: a key (not a repeat), a finger or the mouse, a pad button.
bool anyPress() {
    for (const sd::InputEvent& e : sd::Input::events()) {
        switch (e.type) {
            case sd::InputEventType::KeyDown:
                if (!e.repeat) return true;
                break;
            case sd::InputEventType::PointerDown:
                return true;
            case sd::InputEventType::GamepadButton:
                if (e.down) return true;
                break;
            default:
                break;
        }
    }
    return false;
}
}  // namespace

void LogoAnim::awake() {
    if (GzsName && !GzsNameText) GzsNameText = GzsName->getComponentInChildren<sd::ui::Text>();
}

void LogoAnim::start() {
    // Zero for an empty list, which then leaves the icon as it is; the draw below runs from 0 to n
    // - 1.
    const int n = std::min(4, static_cast<int>(randomIcon.size()));
    if (zhongliIcon && n > 0)
        if (auto* icon = zhongliIcon->getComponentInChildren<sd::ui::Image>())
            icon->setSprite(randomIcon[static_cast<size_t>(sd::Random::Cosmetic::range(0, n))]);

    sd::Sequence seq = Tweens::sequence(entity());
    if (LogoImage) {
        seq.append(Tweens::localRotate(*LogoImage, {0, 0, 0}, 0.35f));
        seq.append(Tweens::localRotate(*LogoImage, {0, 0, -45}, 0.3f).setEase(sd::Ease::InQuint));
    }
    if (GzsName)
        seq.append(Tweens::scale(*GzsName, sd::Vec3{0.2444711f, 0.2444711f, 0.2944711f}, 0.3f));
    // The flashes and the bar are joined, so they start together with this swell. With everything
    // assigned the sequence lasts 0.35 + 0.3 + 0.3 + 0.53 = 1.48 s, inside both end timers.
    if (backGroup) seq.append(Tweens::scale(*backGroup, 1.6f, 0.53f));
    if (sd::ui::Text* name = GzsNameText) {
        // Three flashes to white, 0.1 s apart.
        seq.join(Tweens::to(
                     name->entity(), [name] { return name->color(); },
                     [name](sd::Color c) { name->setColor(c); }, sd::Color::white(), 0.1f)
                     .setLoops(3));
    }
    if (Heng) seq.join(Tweens::scaleX(*Heng, 5.0f, 0.5f).setEase(sd::Ease::OutSine));

    if (GameData::Instance().isEndHelp)
        invoke("close", kCloseSeconds, [this] { close(); });
    else
        invoke("startHelp", kHelpSeconds, [this] { startHelp(); });
}

void LogoAnim::update() {
    if (!ended_ && !skipping_ && anyPress()) {
        // Set before the routine starts, so a second press during the frame of waiting starts no
        // second skip.
        skipping_ = true;
        startRoutine(skipNextFrame());
    }
}

sd::Routine LogoAnim::skipNextFrame() {
    // The press belongs to the splash: the home screen starts hearing input a frame later.
    co_await sd::nextFrame();
    skip();
}

void LogoAnim::skip() {
    // The timer may have ended the splash during the frame that skipNextFrame() waited.
    if (ended_) return;
    if (GameData::Instance().isEndHelp)
        close();
    else
        startHelp();
}

void LogoAnim::close() {
    if (ended_) return;
    ended_ = true;
    cancelInvoke();
    if (NewMainMenuView* home = NewMainMenuView::instance) {
        home->initHome();
        home->ShowHomeEntity();
    }
    entity().setActive(false);
}

void LogoAnim::startHelp() {
    if (ended_) return;
    ended_ = true;
    cancelInvoke();
    // Set before the load, because OpenScene::awake() in the loaded scene reads it to decide
    // whether to play.
    OpenScene::playNext = true;
    if (NewMainMenuView* home = NewMainMenuView::instance) home->loadHelpScance();
}
