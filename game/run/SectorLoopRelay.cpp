#include "game/run/SectorLoopRelay.h"

#include "game/flow/RunState.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/narrative/AiRobot.h"
#include "game/run/GameManger.h"

namespace {

AiRobot* robot() { return AiRobot::instance; }
TipDialog* tips() { return TipDialog::instance; }
GameManger* run() { return GameManger::instance; }

}  // namespace

void SectorLoopRelay::awake() {
    RunEventChannel& ch = RunState::events();
    int n = 0;

    // The signal point.
    subs_[n++] = ch.subscribe<ScanRefused>(RunListener::Robot, [](const ScanRefused&) {
        if (robot()) robot()->CheckSignal_LeavelEmeny();
    });
    subs_[n++] = ch.subscribe<ScanRequested>(RunListener::Robot, [](const ScanRequested& e) {
        if (!robot()) return;
        robot()->StartScan();
        robot()->lockSignPoint = e.signal;
    });
    subs_[n++] = ch.subscribe<ScanRequested>(RunListener::Hud, [](const ScanRequested&) {
        if (UIManger::instance) UIManger::instance->StartScanLine();
    });
    // The scan line has swept: the robot reports the scan done and begins collecting (the
    // relay is the one that tells it: the robot does not hear ScanFinished itself).
    subs_[n++] = ch.subscribe<ScanFinished>(RunListener::Robot, [](const ScanFinished&) {
        if (robot()) robot()->PickUpSingal();
    });
    subs_[n++] = ch.subscribe<CollectingResumed>(RunListener::Robot, [](const CollectingResumed&) {
        if (robot()) robot()->CheckSignalAfter();
    });

    // The space walk.
    subs_[n++] = ch.subscribe<SpaceWalkRequested>(RunListener::RunController, [](const SpaceWalkRequested&) {
        if (run() && run()->nowGameSance == GameSance::SkySpace) run()->ChangeSance();
    });
    subs_[n++] = ch.subscribe<WalkAborted>(RunListener::Tips, [](const WalkAborted&) {
        if (tips()) tips()->pop("没有发现信号源", kAbortSeconds, TipDialogType::SignalTip);
    });
    subs_[n++] = ch.subscribe<WalkAborted>(RunListener::RunController, [this](const WalkAborted&) {
        invoke("returnEmptyHanded", kAbortSeconds, [] {
            if (run() && run()->nowGameSance == GameSance::PlayerSpace) run()->ChangeSance();
        });
    });
    subs_[n++] = ch.subscribe<SignalDelivered>(RunListener::Tips, [](const SignalDelivered& e) {
        if (!tips()) return;
        tips()->pop("【已取到信号体】", 0.8f, TipDialogType::SignalTip);
        tips()->pop(e.byTrigger ? "【跃迁器已生成】" : "前往坐标点", 0.8f, TipDialogType::SignalTip);
    });
    subs_[n++] = ch.subscribe<SignalDelivered>(RunListener::Robot, [](const SignalDelivered& e) {
        if (!robot()) return;
        if (e.tutorial)
            robot()->Chat({ChatStr("ok", 1.0f), ChatStr("你已经学会了所有知识", 1.5f),
                           ChatStr("接下来就要靠你自己了", 3.0f)});
        robot()->closeSingalButton();
        robot()->Chat({ChatStr("跃迁器已生成", 1.0f), ChatStr("请立刻前往", 1.5f)});
    });
    subs_[n++] = ch.subscribe<SignalDelivered>(RunListener::RunController, [](const SignalDelivered& e) {
        if (!run()) return;
        if (e.tutorial) run()->EndHelp();  // the tutorial's warp device
        run()->ChangeSance();              // back to the ship
    });

    // The station.
    subs_[n++] = ch.subscribe<StationEntered>(RunListener::Robot, [](const StationEntered&) {
        if (robot()) robot()->InsertSpaceStation();
    });
    subs_[n++] = ch.subscribe<StationLeft>(RunListener::Robot, [](const StationLeft&) {
        if (robot()) robot()->InsertSpaceStation_ClearProgress();
    });
    // Docking put the controls away for the station's console. A console that opens takes the
    // run to the View mode; while none does (the console's first version shows nothing), the
    // controls come straight back, or the ship would sit in the station for ever.
    subs_[n++] = ch.subscribe<StationOpened>(RunListener::RunController, [](const StationOpened&) {
        if (run() && run()->nowGameSance == GameSance::SkySpace && UIManger::instance)
            UIManger::instance->showHanleUI();
    });

    // The warp device.
    subs_[n++] = ch.subscribe<WarpBlocked>(RunListener::Robot, [](const WarpBlocked&) {
        if (robot()) robot()->Chat({ChatStr("附近还存在敌人", 0.6f), ChatStr("无法启动跃迁", 0.6f)});
    });
    subs_[n++] = ch.subscribe<WarpLocked>(RunListener::Robot, [](const WarpLocked&) {
        if (robot()) robot()->JumpSystem();
    });
    subs_[n++] = ch.subscribe<WarpFinished>(RunListener::Robot, [](const WarpFinished& e) {
        if (!robot()) return;
        if (e.tutorial) robot()->yanshiEndHelp();
        robot()->Chat({ChatStr("开始跃迁！！！", 0.8f, 1.0f)});
    });
    subs_[n++] = ch.subscribe<WarpFinished>(RunListener::RunController, [](const WarpFinished&) {
        if (run()) run()->StartNewGameScance();
    });
}
