/*
 * Draws a buff from BuffSystem onto the card and, on a tap, installs it and plays the installing
 * animation. The effect and the host's cardChosen come at the tap; the tween sequence then ends in
 * a callback that hides the card, tells the host the install is done, publishes BuffInstalled and
 * resets both cards. The buff pointer links the two halves: startGetCard sets it, onPointerClick
 * installs it.
 */
#include "game/upgrades/BuffCard.h"

#include <string>

#include "engine/animator/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/RunState.h"
#include "game/upgrades/Buff.h"
#include "game/upgrades/BuffCardHost.h"
#include "game/upgrades/BuffSystem.h"

using sd::Tweens;

sd::Entity* BuffCard::face() const {
    return entity().child(0);
}

sd::Animator* BuffCard::animator() const {
    return entity().getComponent<sd::Animator>();
}

void BuffCard::onEnable() {
    // Our animators keep their parameters while the card is hidden: a card that closed at the
    // last offer must open again at this one.
    if (sd::Animator* anim = animator()) anim->setBool("close", false);
}

void BuffCard::start() {
    startGetCard();
    if (sd::Entity* f = face())
        if (auto* img = f->getComponent<sd::ui::Image>()) img->setColor(sd::Color::white());
    Tweens::localMoveY(entity(), kRestY, 0.5f);
}

// When nothing can be drawn the old texts stay on show, but buff is then null, which addBuff
// ignores.
void BuffCard::startGetCard() {
    sd::Log::write("重新抽取卡牌");
    BuffSystem* system = BuffSystem::instance;
    if (!system) return;
    buff = system->getCard();
    if (!buff) return;
    if (title) title->setText(std::string(buff->title()));
    if (content) content->setText(std::string(buff->content()));
    if (iconSprite) {
        const sd::Sprite* icon = system->icon(buff->icon_idx());
        // A missing icon sets an empty sprite, so the icon of the previous draw does not stay
        // beside the new texts.
        iconSprite->setSprite(icon ? *icon : sd::Sprite{});
    }
}

void BuffCard::onPointerClick(const sd::ui::PointerEvent&) {
    RunState* game = RunState::current();
    // Tested before the one-choice rule, so a tap after death publishes LateCardTouch even if a
    // card was already chosen.
    if (game && game->isDead) {
        RunState::events().publish(LateCardTouch{});  // the robot says so
        return;
    }
    if (host && host->cardChoiceTaken()) return;  // one choice per offer

    sd::Log::write("接口实现的点击事件");
    // Stays off while the tweens scale the face; returnInitCard turns it on again.
    if (sd::Animator* anim = animator()) anim->setEnabled(false);
    if (processImageText) {
        processImageText->setText("正在安装...");
        processImageText->setColor(sd::Color::black());
    }
    // Installed at the touch: the effect is in place during the animation.
    if (BuffSystem::instance) BuffSystem::instance->addBuff(buff);
    if (host) host->cardChosen(entity());

    sd::Entity* f = face();
    if (!f) return;
    sd::Sequence s = Tweens::sequence(entity());
    s.append(Tweens::scale(*f, {0.9f, 0.9f, 1.0f}, 0.35f));
    if (processImage) s.append(Tweens::scaleX(*processImage, 1.0f, 1.2f));
    // Captured by value at the touch, so the event names the buff installed here even if a new
    // draw changes buff before the callback runs.
    const int installed = buff ? static_cast<int>(buff->type()) : 0;
    s.appendCallback([this, installed] {
        entity().setActive(false);
        if (host) host->cardInstalled();
        RunState::events().publish(BuffInstalled{installed});
        returnInitCard(0);
    });
}

// The chosen card passes 1 to the other, which therefore does not call back, even when the two
// point at each other. Each card with a host reports cardsReset itself, so the host can hear it
// twice per choice.
void BuffCard::returnInitCard(int c) {
    if (processImageText) {
        processImageText->setText("安装");
        processImageText->setColor(sd::Color::white());
    }
    if (sd::Animator* anim = animator()) anim->setEnabled(true);
    if (processImage) Tweens::scaleX(*processImage, 0.0f, 0.01f);
    sd::Entity* f = face();
    if (f) Tweens::scale(*f, {kFaceScale, kFaceScale, 1.0f}, 0.01f);
    if (host) host->cardsReset();
    if (f)
        if (auto* img = f->getComponent<sd::ui::Image>()) img->setColor(sd::Color::white());
    if (c == 0 && otherCard)
        if (auto* other = otherCard->getComponent<BuffCard>()) other->returnInitCard(1);
    entity().setActive(false);
}
