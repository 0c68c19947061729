/*
 * Runs the ship's death as a timed sequence and undoes it on revival. showDeadView stops and
 * records the run at once, then leaves the screen work to deadRoutine, which waits out the jam
 * before opening the game-over panel. hideDeadView may come at any point of that sequence, so it
 * cancels the routine as well as hiding what is already on screen. routine_ is the handle both
 * share.
 */
#include "game/hud/DeadView.h"

#include <algorithm>

#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/RunState.h"
#include "game/hud/GameOverViewEffect.h"
#include "game/hud/HudControls.h"
#include "game/narrative/AiRobot.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/ship/AudioManger.h"
#include "game/waves/EnemyMaveManger.h"

void DeadView::showDeadView() {
    if (AudioManger::instance) AudioManger::instance->playOverAudio();
    if (RunState* run = RunState::current()) {
        run->stopGame();
        run->isDead = true;
    }
    // The run's results are kept at once: leaving during the jam loses nothing.
    GameOverViewEffect::recordRun();
    if (RunState::current() && EnemyMaveManger::instance)
        score = GameOverViewEffect::score(EnemyMaveManger::instance->zongKillEnemyNum,
                                          RunState::current()->partCoin);
    // A repeated death restarts the wait, so two routines never run side by side and open the view
    // twice.
    if (routine_) stopRoutine(routine_);
    routine_ = startRoutine(deadRoutine());
    if (HudControls::current()) HudControls::current()->closePlayerBody();
}

sd::Routine DeadView::deadRoutine() {
    jamEffect();
    co_await sd::seconds(kJamSeconds);
    hideJamEffect();
    // Past the tutorial the robot has a parting line.
    if (GameData::Instance().isEndHelp && AiRobot::instance) AiRobot::instance->deadChat();
    // Fetched after the wait, not before it, so the pointer is not a second old when used.
    HudControls* ui = HudControls::current();
    if (ui) ui->showScreenBackgroundBreak(1);
    if (deadView) {
        deadView->setActive(true);
        GameOverViewEffect::open(*deadView);
    }
    if (ui) ui->hideHandleUI();
}

void DeadView::hideDeadView() {
    if (RunState* run = RunState::current()) run->isDead = false;
    // Without this, a revival during the jam would still see the dead view open when the second
    // ran out.
    if (routine_) stopRoutine(routine_);
    routine_ = {};
    hideJamEffect();
    if (HudControls* ui = HudControls::current()) {
        ui->showScreenBackgroundBreak(1);
        ui->hideScreenBackgroundBreak();
    }
    if (deadView) deadView->setActive(false);
    if (HudControls::current()) HudControls::current()->showHanleUI();
}

// The setting is clamped to 0..1 and scales both axes: 0.5 gives a strength of 20 by 7.
void DeadView::jamEffect() {
    if (!jamEffectView) return;
    jamEffectView->setActive(true);
    // The jam flickers: its bands jump about for the whole second.
    sd::ShakeDef def;
    def.duration = kJamSeconds;
    // The bands jump by the pilot's screen-shake setting (0: the jam shows, still).
    def.strength = sd::Vec3{40, 14, 0} *
                   static_cast<float>(std::clamp(PlayerPrefs::Instance().screenShake, 0.0, 1.0));
    def.vibrato = 24;
    def.fadeOut = false;
    sd::Tweens::killAll(*jamEffectView);
    jamEffectView->setLocalPosition({0, 0, 0});
    sd::Tweens::shakePosition(*jamEffectView, def);
}

void DeadView::hideJamEffect() {
    if (!jamEffectView) return;
    // The shake is killed before the position is reset, since a live tween could move the bands
    // off centre again.
    sd::Tweens::killAll(*jamEffectView);
    jamEffectView->setLocalPosition({0, 0, 0});
    jamEffectView->setActive(false);
}
