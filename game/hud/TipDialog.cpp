/*
 * Slides message strips in and out, one per kind of tip, and plays a separate strip when the ship
 * is hurt. Run events drive it: awake subscribes and indexes the strips, and the handlers turn the
 * news into pop, closePop or openPlayerHPpop. The first two find their strip through log, which
 * rebuilds the index when the number of strips has changed. A strip's isOpen flag decides whether
 * pop slides it in or only changes its text.
 */
#include "game/hud/TipDialog.h"

#include "game/flow/RunState.h"
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

using sd::Tweens;

TipDialog* TipDialog::instance = nullptr;

namespace {
sd::ui::Text* stripText(const TipLog& t) {
    // The text sits on the strip's child 0; a missing entity, child or text gives null, which the
    // callers test for.
    sd::Entity* label = t.tipEntity ? t.tipEntity->child(0) : nullptr;
    return label ? label->getComponent<sd::ui::Text>() : nullptr;
}
}  // namespace

void TipDialog::awake() {
    subscribeRunNews();
    dictionary.clear();
    for (TipLog& t : list) {
        // Since a duplicate kind throws, index and list are equally long after a rebuild, and log
        // does not rebuild on every lookup.
        if (dictionary.count(t.tipDialog))
            throw std::runtime_error("TipDialog: two strips for one kind of tip");
        dictionary[t.tipDialog] = &t;
    }
}

TipLog* TipDialog::log(TipDialogType type) {
    if (dictionary.size() != list.size()) awake();  // strips given after creation
    auto it = dictionary.find(type);
    return it == dictionary.end() ? nullptr : it->second;
}

std::string TipDialog::textOf(TipDialogType type) {
    TipLog* t = log(type);
    sd::ui::Text* text = t ? stripText(*t) : nullptr;
    return text ? text->text() : std::string();
}

void TipDialog::pop(const std::string& txt, float time, TipDialogType type) {
    sd::Log::write("弹窗敌人");
    lastText = txt;
    lastType = type;
    TipLog* t = log(type);
    if (!t) return;
    if (sd::ui::Text* text = stripText(*t)) text->setText(txt);
    // An open strip only gets new words: an enemy count going from 3 to 2 does not slide it in
    // again.
    if (t->isOpen) return;
    t->isOpen = true;
    if (!t->tipEntity) return;
    Tweens::killAll(*t->tipEntity);
    Tweens::localMoveX(*t->tipEntity, inX, time).setEase(sd::Ease::OutCubic);
}

void TipDialog::closePop(float time, TipDialogType type) {
    // Cleared only when the kind closing is the one popped last.
    if (lastType == type) lastText.clear();
    TipLog* t = log(type);
    if (!t) return;
    t->isOpen = false;
    if (!t->tipEntity) return;
    Tweens::killAll(*t->tipEntity);
    Tweens::localMoveX(*t->tipEntity, outX, time).setEase(sd::Ease::InCubic);
}

void TipDialog::closePop() {
    closePop(0.5f, TipDialogType::EnemyTip);
    closePop(0.5f, TipDialogType::SignalTip);
}

void TipDialog::openPlayerHPpop() {
    if (!PlayerHP) return;
    sd::Entity& strip = *PlayerHP;
    // Another hit cuts the running sequence and starts over from wherever the strip is.
    Tweens::killAll(strip);
    strip.setActive(true);
    sd::Sequence s = Tweens::sequence(strip);
    s.append(Tweens::localMoveY(strip, 218.4f, 0.3f).setEase(sd::Ease::OutQuint));
    s.append(Tweens::scaleX(strip, 1.0f, 0.2f));
    s.append(Tweens::localMoveY(strip, 231.7f, 0.2f));
    // It does not stay over the sector's counters: after a moment it rises away.
    s.appendInterval(kHitStripStay);
    s.append(Tweens::localMoveY(strip, hitRestY, 0.25f).setEase(sd::Ease::InCubic));
    // The rest width returns only after the strip has moved back to hitRestY, ready for the next
    // hit's scaleX step.
    s.appendCallback([this] {
        if (!PlayerHP) return;
        sd::Vec3 sc = PlayerHP->localScale();
        sc.x = hitRestScaleX;
        PlayerHP->setLocalScale(sc);
    });
}

void TipDialog::subscribeRunNews() {
    // awake can run again from log; without this test each event would then be handled twice.
    if (!news_.empty()) return;
    auto enemiesLeftText = [](int left) { return "剩余敌人：" + std::to_string(left); };
    RunEventChannel& run = RunState::events();
    news_.push_back(run.subscribe<EnemiesLeft>(RunListener::Tips, [this, enemiesLeftText](const EnemiesLeft& e) {
        if (e.left > 0)
            pop(enemiesLeftText(e.left), 0.8f, TipDialogType::EnemyTip);
        else
            closePop(0.5f, TipDialogType::EnemyTip);
    }));
    news_.push_back(run.subscribe<SignalGuarded>(RunListener::Tips, [this, enemiesLeftText](const SignalGuarded& e) {
        pop(enemiesLeftText(e.guards), 0.8f, TipDialogType::EnemyTip);
    }));
    // The tutorial's collection points to the warp.
    news_.push_back(run.subscribe<SignalGathered>(RunListener::Tips, [this](const SignalGathered& e) {
        if (!e.tutorial) return;
        pop("前往坐标点", 1.0f, TipDialogType::SignalTip);
        pop("前往坐标点", 0.8f, TipDialogType::SignalTip);
    }));
    news_.push_back(run.subscribe<ShipHurt>(RunListener::Tips, [this](const ShipHurt&) { openPlayerHPpop(); }));
    news_.push_back(run.subscribe<SectorStarted>(RunListener::Tips, [this](const SectorStarted& e) {
        // A collection sector leaves both strips as they are.
        if (e.collection) return;
        closePop(0.5f, TipDialogType::EnemyTip);
        closePop(0.5f, TipDialogType::SignalTip);
    }));
}
