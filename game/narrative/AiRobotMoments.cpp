// The run's moments told through the robot: enemy and meteorite warnings, the all-clear, the
// signal scan and collection with its sign, docking with the space station, the warp and the
// end of the tutorial run. Each plays its lines (the table in the robot's notes) and does its
// other effects in the order the run expects them.
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/exploration/RopeManger.h"
#include "game/flow/EntityConstant.h"
#include "game/flow/RunState.h"
#include "game/narrative/AiRobot.h"
#include "game/narrative/ConsoleManger.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

using sd::Log;
using sd::Tweens;

namespace {

sd::Entity* ship() { return PlayerManger::instance ? PlayerManger::instance->player : nullptr; }

RunState* run() { return RunState::current(); }

bool shipInStation() { return run() && run()->insertSpaceStaion; }

}  // namespace

// --------------------------------------------------------------------------- warnings

void AiRobot::CheckEmeny() {
    if (run()) run()->stopGame();
    clearText();
    Chat({ChatStr("注意空间中的敌人。", 1.0f, 0.0f), ChatStr("敌人正在源源不断的袭来。", 1.0f, 0.0f)});
    param("insertSpaceStation", false);
    invoke("ContineCheckEmeny", 4.0f, [this] { ContineCheckEmeny(); });
}

void AiRobot::ContineCheckEmeny() {
    if (run()) run()->continceGame();
}

void AiRobot::CheckYunshi() {
    clearText();
    param("checkYunshi", true);
    Chat({ChatStr("当心陨石，快！", 1.0f, 0.0f), ChatStr("用你的武器，消灭它们", 1.5f, 0.0f)});
    invoke("closeYunshiTip", 2.8f, [this] { closeYunshiTip(); });
}

void AiRobot::closeYunshiTip() { param("checkYunshi", false); }

void AiRobot::finishMave() {
    clearText();
    Chat({ChatStr("危机解除", 1.0f, 0.0f), ChatStr("跃迁器，已经在你的临近位置启动，请尽快前往", 1.5f, 1.0f)});
}

// --------------------------------------------------------------------------- scan and collection

void AiRobot::StartScan() {
    param("StartScan", true);
    Chat({ChatStr("开始扫描", 1.5f, 0.0f)});
    if (inTutorial() && run()) run()->stopGame();
}

void AiRobot::CheckSignal_LeavelEmeny() {
    clearText();
    typeLine("还有敌人没消灭，无法进行扫描作业", 1.5f);
}

void AiRobot::CheckSignal() {
    param("emjoy", false);
    trigger("chat");
    trigger("signal");
    typeLine("报告！侦测到信号", 1.0f);
}

void AiRobot::PickUpSingal() {
    if (run()) run()->isSaoMiaoFinish = true;
    param("pickUpSignal", true);
    Chat({ChatStr("扫描完毕，可以进行采集 信号源", 1.5f, 0.0f)});
    CheckSignalAfter();
}

void AiRobot::CheckSignalAfter() {
    param("startScan", true);
    isSignPointLine = true;
    Chat({ChatStr("扫描完成，开始采集.....", 2.5f, 6.0f)});
    if (inTutorial() && run()) run()->continceGame();
    invoke("signCaiJiFinish", 4.0f, [this] { signCaiJiFinish(); });
}

void AiRobot::signCaiJiFinish() {
    const bool tutorial = inTutorial();
    if (tutorial) Chat({ChatStr("采集完成", 2.5f, 1.0f), ChatStr("前往坐标点", 2.5f, 1.0f)});
    if (PlayerManger::instance) PlayerManger::instance->bringSignal = true;
    if (run()) run()->AddPartSignalCoin(1);
    clearRope();
    isSignPointLine = false;
    // In the tutorial the warp opens; the tips point to it ("前往坐标点") and the run
    // controller takes the second barrier away.
    if (tutorial && EnemyMaveManger::instance) EnemyMaveManger::instance->openHelpJumpSystem();
    RunState::events().publish(SignalGathered{tutorial});
}

// The sign's sprite and scale: it blinks in after the pick-up animation, and once dismissed it
// stays away for the rest of the scene.
void AiRobot::PickUpSingalAfter() {
    if (sigalSuo) return;
    if (acceptSignal) {
        sd::Entity& sign = acceptSignal->entity();
        if (auto* img = sign.getComponent<sd::ui::Image>()) {
            Tweens::to(sign, [img] { return img->color().a; },
                       [img](float a) { img->setColor(img->color().withAlpha(a)); }, 1.0f, 0.8f)
                .setEase(sd::Ease::Flash);
        }
        Tweens::scale(sign, {1.66f, 1.66f, 0.0f}, 0.9f).setEase(sd::Ease::OutExpo);
    }
    param("pickUpSignal", false);
}

void AiRobot::closeSingalButton() {
    if (acceptSignal) {
        sd::Entity& sign = acceptSignal->entity();
        Tweens::killAll(sign);  // a blink still running must not bring it back
        if (auto* img = sign.getComponent<sd::ui::Image>()) {
            Tweens::to(sign, [img] { return img->color().a; },
                       [img](float a) { img->setColor(img->color().withAlpha(a)); }, 0.0f, 0.2f)
                .setEase(sd::Ease::Flash);
        }
        Tweens::scale(sign, 0.0f, 0.3f).setEase(sd::Ease::OutExpo);
    }
    sigalSuo = true;
}

void AiRobot::aaa() {
    if (run()) run()->AddPartSignalCoin(1);
}

// --------------------------------------------------------------------------- docking

void AiRobot::InsertSpaceStation() {
    param("checkYunshi", false);
    param("insertSpaceStation", true);
    Chat({ChatStr("我们到啦！！！", 1.5f, 0.0f),
          ChatStr("正在接入空间站...                          ", 5.0f, 0.0f)});
}

sd::Entity* AiRobot::fill() const {
    if (!insertProgressBar || insertProgressBar->entity().childCount() < 1) return nullptr;
    return insertProgressBar->entity().child(0);
}

// The end of the docking animation: the bar fills over 2 s while the ship stays inside.
void AiRobot::InsertSpaceStationAfter() {
    Log::write("(1)");
    if (!shipInStation()) return;
    Log::write("(2)");
    if (insertProgressBar) insertProgressBar->entity().setActive(true);
    param("insertSpaceStation", false);
    writeLine = true;
    writeLineEndTransform = EntityConstant::instance ? EntityConstant::instance->spaceStation1 : nullptr;
    if (sd::Entity* f = fill()) {
        dockFill_.kill();
        dockFill_ = Tweens::scaleX(*f, kBarFull, 2.0f).onComplete([this] { finishDocking(); });
    }
}

void AiRobot::finishDocking() {
    if (!shipInStation()) return;
    RunState::events().publish(DockingFinished{});  // the HUD puts the controls away
    if (PlayerManger::instance) PlayerManger::instance->clearJoy();
    if (!insertProgressBar || !insertProgressBar->entity().activeSelf()) return;
    sd::Entity* f = fill();
    if (!f) return;
    Tweens::scaleX(*f, 0.0f, 0.01f).onComplete([this] {
        if (insertProgressBar) insertProgressBar->entity().setActive(false);
        if (ConsoleManger::instance) ConsoleManger::instance->ShowSpaceStationView();
        RunState::events().publish(StationOpened{});  // the HUD ticks task 1
        writeLine = false;
        clearRope();
    });
}

// The ship left the station: the bar empties and goes, and a fill still running is dropped
// so that coming back in later starts the docking afresh.
void AiRobot::InsertSpaceStation_ClearProgress() {
    writeLine = false;
    dockFill_.kill();
    if (sd::Entity* f = fill()) {
        Tweens::scaleX(*f, 0.0f, 0.01f).onComplete([this] {
            if (insertProgressBar) insertProgressBar->entity().setActive(false);
        });
    } else if (insertProgressBar) {
        insertProgressBar->entity().setActive(false);
    }
}

// --------------------------------------------------------------------------- warp and tutorial end

void AiRobot::JumpSystem() { Chat({ChatStr("已锁定坐标", 1.0f, 2.0f)}); }

void AiRobot::CloseJumpSystem() {
    if (EntityConstant::instance && EntityConstant::instance->jumpSystem)
        EntityConstant::instance->jumpSystem->setActive(false);
    if (insertProgressBar) insertProgressBar->entity().setActive(false);
    writeLine = false;
    writeLineEndTransform = nullptr;
    Log::write("执行了没");
    clearRope();
}

void AiRobot::yanshiEndHelp() {
    invoke("newEndHelp", 2.3f, [this] { newEndHelp(); });
}

void AiRobot::newEndHelp() {
    param("startScan", false);
    RunState::events().publish(TutorialRunOver{});  // the HUD shows the run's end
}

// --------------------------------------------------------------------------- tethers

void AiRobot::updateTethers() {
    RopeManger* rope = RopeManger::instance;
    sd::Entity* s = ship();
    if (!rope || !s) return;
    if (writeLine) {
        if (sd::Entity* end = writeLineEndTransform.get()) rope->writeLine(s->position(), end->position());
    }
    if (isSignPointLine) {
        if (sd::Entity* point = lockSignPoint.get()) rope->writeLine(point->position(), s->position());
    }
}

void AiRobot::clearRope() {
    if (RopeManger::instance) RopeManger::instance->clearLine();
}
