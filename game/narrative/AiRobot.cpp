#include "game/narrative/AiRobot.h"

#include "game/exploration/RopeManger.h"
#include "game/flow/GameManger.h"
#include "game/hud/TipDialog.h"
#include "game/hud/UIManger.h"
#include "game/profile/GameData.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

AiRobot* AiRobot::instance = nullptr;

void AiRobot::Open(int type) {
    openType = type;
}
void AiRobot::Chat(const std::vector<ChatStr>& lines) {
    lastChat = lines;
}
void AiRobot::showRandomEmjoy() {}
void AiRobot::CheckEmeny() {}
void AiRobot::showButtomTip(const std::string& text) {
    lastButtomTip = text;
}
void AiRobot::finishMave() { ++finishMaveCount; }
void AiRobot::GameRandomChat() { ++randomChatCount; }

namespace {
bool tutorial() { return GameManger::instance && !GameManger::instance->isEndHelp; }
}  // namespace

void AiRobot::StartScan() {
    Chat({ChatStr("开始扫描", 1.5f)});
    if (tutorial() && GameManger::instance) GameManger::instance->stopGame();
}

void AiRobot::CheckSignal_LeavelEmeny() { lastLine = "还有敌人没消灭，无法进行扫描作业"; }

void AiRobot::PickUpSingal() {
    if (GameManger::instance) GameManger::instance->isSaoMiaoFinish = true;
    Chat({ChatStr("扫描完毕，可以进行采集 信号源", 1.5f)});
    CheckSignalAfter();
}

void AiRobot::CheckSignalAfter() {
    isSignPointLine = true;
    Chat({ChatStr("扫描完成，开始采集.....", 2.5f, 6.0f)});
    if (tutorial() && GameManger::instance) GameManger::instance->continceGame();
    invoke("signCaiJiFinish", 4.0f, [this] { signCaiJiFinish(); });
}

void AiRobot::signCaiJiFinish() {
    if (tutorial()) Chat({ChatStr("采集完成", 2.5f, 1.0f), ChatStr("前往坐标点", 2.5f, 1.0f)});
    if (PlayerManger::instance) PlayerManger::instance->bringSignal = true;
    if (GameManger::instance) GameManger::instance->AddPartSignalCoin(1);
    if (RopeManger::instance) RopeManger::instance->clearLine();
    isSignPointLine = false;
    if (!tutorial()) return;
    if (EnemyMaveManger::instance) EnemyMaveManger::instance->openHelpJumpSystem();
    if (TipDialog::instance) {
        TipDialog::instance->pop("前往坐标点", 1.0f, TipDialogType::SignalTip);
        TipDialog::instance->pop("前往坐标点", 0.8f, TipDialogType::SignalTip);
    }
    if (GameManger::instance) GameManger::instance->removeHelpDangban2();
}

void AiRobot::InsertSpaceStation() {
    Chat({ChatStr("我们到啦！！！", 1.5f), ChatStr("正在接入空间站...                          ", 5.0f)});
}

void AiRobot::InsertSpaceStation_ClearProgress() {}

void AiRobot::JumpSystem() { Chat({ChatStr("已锁定坐标", 1.0f, 2.0f)}); }

void AiRobot::yanshiEndHelp() {
    invoke("newEndHelp", 2.3f, [] {
        if (UIManger::instance) UIManger::instance->showDeadView();
    });
}
