/*
 * Runs a plain home screen: it loads the profile, prints it as a status text, wires the panels'
 * buttons and turns keys into actions. awake prepares the data and the port, start binds the
 * buttons and hides the panels, and update passes keys on only when no panel or leaderboard is
 * open. A run goes from startRun, through the loadout when there is one and the tutorial is done,
 * to StartGame, where starting_ lets the scene load happen once.
 */
#include "game/home/HomeStarter.h"

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/RunState.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/meta/BoxManger.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

void HomeStarter::awake() {
    // The whole profile before any panel is made: the panels' loads write the wallet back.
    SaveSystem& save = SaveSystem::Instance();
    save.loadProfile();
    // A damaged or unwritable save is told once, here.
    notice_ = save.takeSaveNotice();
    current = this;
    // Comes after the profile load and the notice, since the text is made from both.
    writeStatus();
    // The messages share the one pop-up, so one that arrives while another text shows is dropped
    // by openPop.
    uploadSub_ = ScoreUpload::onMessage([this](const std::string& m) { openPop(m, 3.0f); });
}

void HomeStarter::onDestroy() {
    // Leaves the registration alone if another home screen has taken it over.
    if (current == this) current = nullptr;
}

void HomeStarter::start() {
    if (RankManager::Instance) RankManager::Instance->getRank(GameData::Instance().playerName);
    if (mainMenu_openBox)
        mainMenu_openBox->onClick().addListener([this] {
            if (box) box->showBoxPanel();
        });
    if (addJitiButton) addJitiButton->onClick().addListener([this] { showAddPanel(true); });
    if (addPanelClose) addPanelClose->onClick().addListener([this] { showAddPanel(false); });
    // Hidden directly, not through showAddPanel(false), which would switch the desk icons on as
    // well.
    if (addPanel) addPanel->setActive(false);
    if (changeJitiButton) changeJitiButton->onClick().addListener([this] { showChangePanel(true); });
    if (changePanelClose) changePanelClose->onClick().addListener([this] { showChangePanel(false); });
    if (changePanel) changePanel->setActive(false);
    if (initPanel) initPanel->setActive(false);
    if (BoxInfoText)
        BoxInfoText->setText("你还剩 " + std::to_string(GameData::Instance().boxNum) + " 个叠加态盒子");
}

// Rebuilds the whole text from the profile records, so it can be called again after any change to
// them.
void HomeStarter::writeStatus() {
    if (!statusLabel) return;
    const PlayerData& p = PlayerData::Instance();
    const CountData& c = CountData::Instance();
    std::string text = "金币 " + std::to_string(p.coin) + "    信号币 " + std::to_string(p.signalCoin) +
                       "\n最远星区 " + std::to_string(c.part) + "    最高分 " + std::to_string(c.score) +
                       "\n\n" + (GameData::Instance().isEndHelp ? "按 Enter 开始" : "按 Enter 开始教程") +
                       "    按 L 查看排行榜";
    // notice_ is kept after awake, so a save notice stays at the top through later rewrites.
    if (!notice_.empty()) text = notice_ + "\n\n" + text;
    statusLabel->setText(text);
}

// Counts the ship-change panel and the loadout too. A panel under an inactive parent is not open,
// since activeInHierarchy looks at the parents as well.
bool HomeStarter::panelOpen() const {
    const bool boxOpen = box && box->panel && box->panel->activeInHierarchy();
    auto open = [](const sd::Entity* p) { return p && p->activeInHierarchy(); };
    return boxOpen || open(addPanel) || open(changePanel) || open(initPanel);
}

void HomeStarter::update() {
    using sd::Input;
    using sd::Key;
    // Must come before the panelOpen test below, which would return first while either of these
    // panels is up. Returning after a close keeps the same frame's keys from starting something
    // else.
    if (Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(1)) {
        if (addPanel && addPanel->activeInHierarchy()) {
            showAddPanel(false);
            return;
        }
        if (changePanel && changePanel->activeInHierarchy()) {
            showChangePanel(false);
            return;
        }
    }
    if (rankUI && rankUI->isOpen()) return;  // the leaderboard has the keys
    if (panelOpen()) return;                  // so has an open panel
    if (Input::getKeyDown(Key::L)) {
        openRank();
        return;
    }
    // One chain, so a frame does at most one of these; starting a run wins over the panels' keys.
    if (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::J) ||
        Input::gamepadButtonDown(0))
        startRun();
    else if (Input::getKeyDown(Key::B) && box)
        box->showBoxPanel();
    else if (Input::getKeyDown(Key::M))
        showAddPanel(true);
    else if (Input::getKeyDown(Key::C))
        showChangePanel(true);
}

void HomeStarter::openRank() {
    // Tests again what update has tested, because this is public and can be called without going
    // through it.
    if (rankUI && !starting_ && !panelOpen()) rankUI->Init();
}

void HomeStarter::startRun() {
    if (starting_ || panelOpen()) return;
    // starting_ stays false on this path: StartGame refuses when it is set, and the loadout's own
    // call would then do nothing. A second press is held off by panelOpen once the loadout shows.
    if (initPanel && GameData::Instance().isEndHelp) {
        // The loadout picks what the ship takes along; its end calls StartGame.
        hideStartAndJiku();
        closeDeskIcons();
        initPanel->setActive(true);
        return;
    }
    StartGame();
}

void HomeStarter::StartGame() {
    if (starting_) return;
    // Nothing in this class clears the flag again; the scene change ends the screen.
    starting_ = true;
    sd::SceneManager::load(RunState::kGameScene);
}

// The desk icons are the panel's opposite: away while it shows, back when it closes.
void HomeStarter::showChangePanel(bool shown) {
    if (changePanel) changePanel->setActive(shown);
    if (shown)
        closeDeskIcons();
    else
        showDeskIcons();
}

void HomeStarter::showAddPanel(bool shown) {
    if (addPanel) addPanel->setActive(shown);
    if (shown)
        closeDeskIcons();
    else
        showDeskIcons();
}

void HomeStarter::openPop(const std::string& text, float seconds) {
    if (ispop) return;
    if (!pop) return;
    if (popText) popText->setText(text);
    // Set before the first tween and cleared only when the last one ends, which makes the three
    // stages one unit.
    ispop = true;
    // Slides up into view, holds, slides back down.
    sd::Tweens::localMoveY(*pop, -228.0f, 0.4f).setEase(sd::Ease::InOutSine).onComplete([this, seconds] {
        if (!pop) return;
        // Used as a timer: with the box's horizontal scale already at 1, nothing moves for
        // `seconds`.
        sd::Tweens::scaleX(*pop, 1.0f, seconds).onComplete([this] {
            if (!pop) return;
            sd::Tweens::localMoveY(*pop, -288.3f, 0.4f).onComplete([this] { ispop = false; });
        });
    });
}

void HomeStarter::reduceBoxNum() {
    GameData& g = GameData::Instance();
    g.boxNum -= 1;
    // Saved before the label is looked at, so the new count is written even on a screen without
    // one.
    SaveSystem::Instance().Save_Game_Data(g);
    if (!BoxInfoText) return;
    BoxInfoText->setText("");
    sd::ui::Text* t = BoxInfoText;
    // The sentence is built once from the lowered count, then typed out over 0.6 s: from 3 boxes
    // it spells out 2.
    sd::Tweens::typeText(t->entity(), [t](const std::string& s) { t->setText(s); },
                         "你还剩 " + std::to_string(g.boxNum) + " 个叠加态盒子", 0.6f);
}

void HomeStarter::showDeskIcons() {
    if (deskIcons) deskIcons->setActive(true);
}

void HomeStarter::closeDeskIcons() {
    if (deskIcons) deskIcons->setActive(false);
}

void HomeStarter::showStartAndJiku() {
    if (startButton) startButton->entity().setActive(true);
}

void HomeStarter::hideStartAndJiku() {
    if (startButton) startButton->entity().setActive(false);
}

// Ignores both amounts and reads PlayerData again, so a caller has to update the wallet before
// calling.
void HomeStarter::updateCoinAndSinalShow(int, int) { writeStatus(); }
