#include "game/hud/TipDialog.h"

#include "game/flow/RunState.h"

TipDialog* TipDialog::instance = nullptr;

namespace {
std::string enemiesLeftText(int left) {
    return "剩余敌人：" + std::to_string(left);
}
}  // namespace

void TipDialog::awake() {
    instance = this;
    RunEventChannel& run = RunState::events();
    news_.push_back(run.subscribe<EnemiesLeft>(RunListener::Tips, [this](const EnemiesLeft& e) {
        if (e.left > 0)
            pop(enemiesLeftText(e.left), 0.8f, TipDialogType::EnemyTip);
        else
            closePop(0.5f, TipDialogType::EnemyTip);
    }));
    news_.push_back(run.subscribe<SignalGuarded>(RunListener::Tips, [this](const SignalGuarded& e) {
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
        if (e.collection) return;
        closePop(0.5f, TipDialogType::EnemyTip);
        closePop(0.5f, TipDialogType::SignalTip);
    }));
}

void TipDialog::pop(const std::string& text, float, TipDialogType type) {
    lastText = text;
    lastType = type;
}
void TipDialog::closePop() { lastText.clear(); }
void TipDialog::closePop(float, TipDialogType type) {
    if (lastType == type) lastText.clear();
}
void TipDialog::openPlayerHPpop() {}
