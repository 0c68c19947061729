#include "game/narrative/AiRobot.h"

#include "game/exploration/RopeManger.h"
#include "game/flow/RunState.h"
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
RunState* runState() { return RunState::current(); }
bool tutorial() { return runState() && !runState()->isEndHelp; }
}  // namespace

// First versions of the scan and docking steps: the run logic they carry, their lines as chats.
void AiRobot::StartScan() {
    Chat({ChatStr("开始扫描", 1.5f)});
    if (tutorial()) runState()->stopGame();
}

void AiRobot::CheckSignal_LeavelEmeny() { lastLine = "还有敌人没消灭，无法进行扫描作业"; }

void AiRobot::PickUpSingal() {
    if (runState()) runState()->isSaoMiaoFinish = true;
    Chat({ChatStr("扫描完毕，可以进行采集 信号源", 1.5f)});
    CheckSignalAfter();
}

void AiRobot::CheckSignalAfter() {
    isSignPointLine = true;
    Chat({ChatStr("扫描完成，开始采集.....", 2.5f, 6.0f)});
    if (tutorial()) runState()->continceGame();
    invoke("signCaiJiFinish", 4.0f, [this] { signCaiJiFinish(); });
}

void AiRobot::signCaiJiFinish() {
    if (PlayerManger::instance) PlayerManger::instance->bringSignal = true;
    if (runState()) runState()->AddPartSignalCoin(1);
    if (RopeManger::instance) RopeManger::instance->clearLine();
    isSignPointLine = false;
    if (tutorial() && EnemyMaveManger::instance) EnemyMaveManger::instance->openHelpJumpSystem();
}

void AiRobot::InsertSpaceStation() {
    Chat({ChatStr("我们到啦！！！", 1.5f), ChatStr("正在接入空间站...                          ", 5.0f)});
}

void AiRobot::InsertSpaceStation_ClearProgress() {}

void AiRobot::JumpSystem() { Chat({ChatStr("已锁定坐标", 1.0f, 2.0f)}); }

void AiRobot::yanshiEndHelp() {}
