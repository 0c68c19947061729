#include "game/home/HomeStarter.h"

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/flow/RunState.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

void HomeStarter::awake() {
    // The wallet first: the item-list load writes it back (see SaveSystem).
    SaveSystem& save = SaveSystem::Instance();
    save.loadProfile();
    // A damaged or unwritable save is told once, here.
    const std::string notice = save.takeSaveNotice();
    if (!statusLabel) return;
    const PlayerData& p = PlayerData::Instance();
    const CountData& c = CountData::Instance();
    std::string text = "金币 " + std::to_string(p.coin) + "    信号币 " + std::to_string(p.signalCoin) +
                       "\n最远星区 " + std::to_string(c.part) + "    最高分 " + std::to_string(c.score) +
                       "\n\n" + (GameData::Instance().isEndHelp ? "按 Enter 开始" : "按 Enter 开始教程") +
                       "    按 L 查看排行榜";
    if (!notice.empty()) text = notice + "\n\n" + text;
    status_ = text;
    statusLabel->setText(text);
    uploadSub_ = ScoreUpload::onMessage([this](const std::string& m) { showUploadMessage(m); });
}

void HomeStarter::showUploadMessage(const std::string& message) {
    if (statusLabel) statusLabel->setText("<color=#ff4d8d>" + message + "</color>\n\n" + status_);
}

void HomeStarter::start() {
    if (RankManager::Instance) RankManager::Instance->getRank(GameData::Instance().playerName);
}

void HomeStarter::update() {
    using sd::Input;
    using sd::Key;
    if (rankUI && rankUI->isOpen()) return;  // the leaderboard has the keys
    if (Input::getKeyDown(Key::L)) {
        openRank();
        return;
    }
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::J) ||
        Input::gamepadButtonDown(0))
        startRun();
}

void HomeStarter::openRank() {
    if (rankUI && !starting_) rankUI->Init();
}

void HomeStarter::startRun() {
    if (starting_) return;
    starting_ = true;
    sd::SceneManager::load(RunState::kGameScene);
}
