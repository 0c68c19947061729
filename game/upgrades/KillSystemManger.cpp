#include "game/upgrades/KillSystemManger.h"

#include <string>

#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/RunState.h"

using sd::Ease;
using sd::Tweens;

KillSystemManger* KillSystemManger::instance = nullptr;

namespace {

sd::Tween fadeIcon(sd::ui::Image& icon, float alpha, float seconds) {
    return Tweens::to(
        icon.entity(), [&icon] { return icon.color().a; }, [&icon](float a) { icon.setAlpha(a); },
        alpha, seconds);
}

}  // namespace

void KillSystemManger::awake() {
    instance = this;
    killSub_ = RunState::events().subscribe<EnemyDestroyed>(RunListener::Combos,
                                                           [this](const EnemyDestroyed&) { addKill(); });
    hurtSub_ = RunState::events().subscribe<ShipHurt>(RunListener::Combos,
                                                     [this](const ShipHurt&) { stopKill(); });
}

void KillSystemManger::onDestroy() {
    if (instance == this) instance = nullptr;
}

void KillSystemManger::start() {
    addKill();
}

void KillSystemManger::update() {
    if (!isTimer) return;
    killTime += sd::Time::deltaTime();
    // The clock keeps running after a break: the slide-out repeats every 8 s until a kill.
    if (killTime > kBreakSeconds) {
        stopKill();
        killTime = 0;
    }
}

void KillSystemManger::addKill() {
    isTimer = false;
    killTime = 0;
    if (killIcon) {
        // An earlier kill's 1.8 s fade would hide the icon in the middle of this one's.
        Tweens::killAll(killIcon->entity());
        killIcon->entity().setActive(true);
        fadeIcon(*killIcon, 1.0f, 0.1f);
    }
    ++nowKill;
    if (!killText) {
        isTimer = true;
        return;
    }
    killText->setText(std::to_string(nowKill));
    // Its rest place depends on the digits it now shows. Coming in from away it slides in as
    // always; already showing (9 to 10, 99 to 100) it makes room by the height of the pop.
    const bool showing = killText->entity().localPosition().x <= kShownX + 1e-3f;
    slide(restX(), showing ? kPopSeconds : 0.3f);
    sd::Entity& number = killText->entity();
    Tweens::scale(number, kPopScale, kPopSeconds).setEase(Ease::InOutSine).onComplete([this, &number] {
        Tweens::scale(number, {kRestScale, kRestScale, 3.2f}, 0.35f).setEase(Ease::InOutSine);
        isTimer = true;
        if (killIcon) {
            sd::ui::Image* icon = killIcon;
            fadeIcon(*icon, 1.0f, 1.8f).setEase(Ease::OutExpo).onComplete([icon] {
                icon->entity().setActive(false);
            });
        }
    });
}

void KillSystemManger::stopKill() {
    nowKill = 0;
    if (killText) slide(kHiddenX, 0.6f);
}

float KillSystemManger::restX() const {
    if (!killText || killRoom <= 0) return kShownX;
    const float over = killText->preferredWidth() * kPopScale - killRoom;
    return over > 0 ? kShownX - over : kShownX;
}

void KillSystemManger::slide(float x, float seconds) {
    // One slide at a time: a kill just after a hit must not be slid out by the hit's slower slide.
    slide_.kill();
    slide_ = Tweens::localMoveX(killText->entity(), x, seconds).setEase(Ease::InOutSine);
}

void KillSystemManger::clearKillTime() {
    isTimer = false;
    killTime = 0;
}
