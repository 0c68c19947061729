#include "game/home/HomeStarter.h"

#include "engine/input/Input.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/RunState.h"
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
    statusLabel->text = "金币 " + std::to_string(p.coin) + "    信号币 " + std::to_string(p.signalCoin) +
                        "\n最远星区 " + std::to_string(c.part) + "    最高分 " + std::to_string(c.score) +
                        "\n\n" + (GameData::Instance().isEndHelp ? "按 Enter 或轻触屏幕开始" : "按 Enter 或轻触屏幕开始教程");
    if (!notice.empty()) statusLabel->text = notice + "\n\n" + statusLabel->text;
}

void HomeStarter::update() {
    using sd::Input;
    using sd::Key;
    bool go = Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::J);
    for (const auto& t : Input::touches())
        if (t.phase == sd::TouchPhase::Ended) go = true;
    if (go) startRun();
}

void HomeStarter::startRun() {
    if (starting_) return;
    starting_ = true;
    sd::SceneManager::load(RunState::kGameScene);
}
