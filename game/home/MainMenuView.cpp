/*
 * Drives a tabbed home screen on top of HomeScreenBase. awake loads the profile and registers the
 * screen; start begins the background load of the game scene, binds the buttons and opens the home
 * tab. From then on showTab is the one switch between panels, and tab_ tells update and the
 * leaderboard's close hook which one is current. startRun sets starting_, which freezes tabs and
 * keys while the loading animation plays, and StartGame then lets the loaded scene in.
 */
#include "game/home/MainMenuView.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/RandomUtils.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"

using sd::Log;

MainMenuView* MainMenuView::instance = nullptr;

// The order matters: awake draws among all five, while the home tab passes 4 to drawSlogan and so
// leaves out the last.
const std::array<const char*, 5> MainMenuView::kSlogans = {
    "“去比宇宙更遥远的地方”", "在一个封闭的空间中，\n系统只会朝着愈发混乱前进", "加入qq群，一块玩呀",
    "开发者，超累的（TAT）", "我们都是失语者"};

void MainMenuView::awake() {
    // Every record, not only the wallet and the progress: nothing this screen saves may be
    // written over a record the process never read.
    SaveSystem::Instance().loadProfile();
    instance = this;
    // Read before becomeCurrent below, which starts loading this placement.
    Ad_Id = sd::Settings::current().adPlacementMenu;
    if (mainPicture && !mainPictures.empty())
        mainPicture->setSprite(mainPictures[static_cast<std::size_t>(
            RandomUtils::random(0, static_cast<int>(mainPictures.size())))]);
    drawSlogan(static_cast<int>(kSlogans.size()));
    becomeCurrent(Ad_Id);
}

void MainMenuView::onDestroy() {
    stopBeingCurrent();
    // A newer screen may already have put itself here in its own awake, so only this screen's
    // pointer is cleared.
    if (instance == this) instance = nullptr;
    // Gives up a background load that was never let in, as when the player leaves for the other
    // home screen.
    if (async_ && !async_->activationAllowed()) async_.reset();
}

void MainMenuView::drawSlogan(int among) {
    // `among` is used as an exclusive upper bound and must not exceed the size of kSlogans.
    if (mainSlogan) mainSlogan->setText(kSlogans[static_cast<std::size_t>(RandomUtils::random(0, among))]);
}

void MainMenuView::start() {
    // The handle waits in async_ until letRunIn either activates it or loads the scene directly.
    async_ = sd::SceneManager::loadAsync(RunState::kGameScene);
    GameData& g = GameData::Instance();
    g.oneEndHelp = false;  // this screen has no help panel to show it on
    if (RankManager::Instance) RankManager::Instance->getRank(g.playerName);
    // The logo belongs to the current home screen; this one opens at once.
    SaveSystem::Instance().isLogo = true;
    // Without a player name there is nobody to greet, and the bubble is hidden instead.
    if (!g.playerName.empty() && robotText && robotBubble) {
        robotBubble->setActive(true);
        robotText->setText(NewMainMenuView::greeting(sd::Clock::now().hour) + "，" + g.playerName);
        invoke("closeRobotBubble", 5.0f, [this] {
            if (robotBubble) robotBubble->setActive(false);
        });
    } else if (robotBubble) {
        robotBubble->setActive(false);
    }
    // Zeros stand for "take the stored amounts", so both counters run up to the wallet.
    updateCoinAndSinalShow(0, 0);

    auto bind = [this](sd::ui::Button* b, std::function<void()> f) {
        if (!b) return;
        // b and f are captured by value because bind has returned long before a click. Marking the
        // button first also moves the focus, so the arrows carry on from a tab that was clicked.
        b->onClick().addListener([this, b, f] {
            markButton(tabs, b);
            f();
        });
    };
    bind(homeButton, [this] { showTab("home"); });
    bind(changeButton, [this] { showTab("change"); });
    bind(addButton, [this] { showTab("add"); });
    bind(rankButton, [this] { showTab("rank"); });
    bind(qiandaoButton, [this] { qiandao(); });
    bind(newHomeButton, [this] { useNewHome(); });
    // Bound without markButton: the start button does not take the marker or the focus.
    if (startButton) startButton->onClick().addListener([this] { startRun(); });
    for (sd::ui::Button* b : closeButtons)
        if (b) b->onClick().addListener([this] { showTab("home"); });
    if (rankUI) rankUI->openPop = [this](const std::string& t, float s) { openPop(t, s); };
    // When the leaderboard closes itself, the player goes home, but only if its tab is still the
    // current one.
    if (rankUI) rankUI->onClosed = [this] {
        if (tab_ == "rank") showTab("home");
    };
    for (sd::Entity* p : {changePanel, addPanel}) putAway(p);
    if (backView) {
        backView->setActive(false);
        backView->setLocalScale({0, 1, 1});
    }
    if (loadingText) loadingText->setText("");
    // Comes last, since it uses the panels and hooks set up above.
    showTab("home");
}

void MainMenuView::putAway(sd::Entity* panel) {
    if (!panel) return;
    // A slide still running would carry the panel back into view after the jump, so it is stopped
    // first.
    sd::Tweens::killAll(*panel);
    panel->setLocalPosition({kHiddenX, panel->localPosition().y, panel->localPosition().z});
    panel->setActive(false);
}

void MainMenuView::slide(sd::Entity* panel, float x) {
    if (!panel) return;
    panel->setActive(true);
    // Starts from the hidden place each time, so choosing the open tab again replays the slide:
    // from -795 to -122, 673 units in 0.6 s.
    panel->setLocalPosition({kHiddenX, panel->localPosition().y, panel->localPosition().z});
    sd::Tweens::localMoveX(*panel, x, kSlideSeconds).setEase(sd::Ease::OutQuad);
}

void MainMenuView::showTab(const std::string& tab) {
    if (starting_) return;
    tab_ = tab;
    sd::Entity* rank = rankUI ? &rankUI->entity() : nullptr;
    // For "rank" no panel here matches, so all three are put away.
    for (sd::Entity* p : {homePanel, changePanel, addPanel})
        if (p && !((tab == "home" && p == homePanel) || (tab == "change" && p == changePanel) ||
                   (tab == "add" && p == addPanel)))
            putAway(p);
    if (rankUI && tab != "rank" && rankUI->isOpen()) {
        rankUI->onClosed = nullptr;  // closing it here must not switch again
        rankUI->CloseUI();
        rankUI->onClosed = [this] {
            if (tab_ == "rank") showTab("home");
        };
        if (rank) rank->setLocalPosition({kHiddenX, rank->localPosition().y, rank->localPosition().z});
    }
    if (tab == "home") {
        slide(homePanel, kShownX);
        drawSlogan(4);
    } else if (tab == "change") {
        slide(changePanel, kShownX);
    } else if (tab == "add") {
        slide(addPanel, kShownX);
    } else if (tab == "rank" && rankUI) {
        // The other panels are already gone by now, so the home tab has to be slid back in. The
        // nested call takes the "home" branch and cannot come back here.
        if (!GameData::Instance().isEndHelp) {
            openPop("请先完成教程", 1.0f);
            showTab("home");
            return;
        }
        rankUI->Init();
        slide(rank, kRankShownX);
    }
}

void MainMenuView::qiandao() {
    sd::RewardedVideo& ads = sd::RewardedVideo::provider();
    // One subscription serves all presses; a second would run onVideo twice per event. It is made
    // before the load and the show so that their events are heard.
    if (!videoSub_.active()) videoSub_ = ads.listen([this](const sd::RewardedVideoEvent& e) { onVideo(e); });
    if (!ads.isReady(Ad_Id)) ads.load(Ad_Id, {{"Scenario", Ad_Id}});
    ads.show(Ad_Id);
}

void MainMenuView::onVideo(const sd::RewardedVideoEvent& e) {
    // The listener hears the provider's events for other placements too.
    if (e.placementId != Ad_Id) return;
    Log::write("主界面视频：", sd::RewardedVideoEvent::name(e.type), e.error.empty() ? "" : " ", e.error);
    // The older screen's video grants nothing; a reward only asks for the next one.
    if (e.type == sd::RewardedVideoEvent::Type::Reward) sd::RewardedVideo::provider().load(Ad_Id);
}

void MainMenuView::useNewHome() {
    PlayerPrefs& p = PlayerPrefs::Instance();
    p.classicHome = false;
    // Saved before the reload, so that the choice is stored when the home scene starts again.
    SaveSystem::Instance().Save_Player_Prefs(p);
    openPop("已切换到新版主界面", 1.0f);
    // The pop-up needs 0.4 s to rise, so its text stands for about 0.8 s before the scene changes.
    invoke("reloadHome", 1.2f, [] { sd::SceneManager::load(RunState::kHomeScene); });
}

void MainMenuView::startRun() {
    if (starting_) return;
    starting_ = true;
    if (startButton) sd::Tweens::scaleY(startButton->entity(), 0.0f, 0.2f);
    if (backView) {
        backView->setActive(true);
        sd::Tweens::scaleX(*backView, 14.5f, 0.4f);
    }
    if (loadingText) {
        sd::ui::Text* t = loadingText;
        // The typing sets the pace: the squeeze ends at 0.2 s and the bar at 0.4 s, and the run
        // starts when the last letter is out at 1.6 s. Without the text it starts at once.
        sd::Tweens::typeText(t->entity(), [t](const std::string& s) { t->setText(s); }, "loading....", 1.6f)
            .onComplete([this] { StartGame(); });
    } else {
        StartGame();
    }
}

void MainMenuView::StartGame() { letRunIn(async_); }

// This screen has no box counter to refresh, so the new count is only stored.
void MainMenuView::reduceBoxNum() {
    GameData& g = GameData::Instance();
    g.boxNum -= 1;
    SaveSystem::Instance().Save_Game_Data(g);
}

void MainMenuView::showStartAndJiku() {
    if (startButton) startButton->entity().setActive(true);
}

void MainMenuView::hideStartAndJiku() {
    if (startButton) startButton->entity().setActive(false);
}

void MainMenuView::updateCoinAndSinalShow(int coin, int signalCoin) {
    const PlayerData& p = PlayerData::Instance();
    // Zero means "not given": (250, 0) counts the coins to 250 and the signal coins to the stored
    // amount. Both counters start again from 0.
    countUp(coinText, static_cast<float>(coin != 0 ? coin : p.coin), 1.0f);
    countUp(sianlCoinText, static_cast<float>(signalCoin != 0 ? signalCoin : p.signalCoin), 1.0f);
}

void MainMenuView::update() {
    using sd::Input;
    using sd::Key;
    if (starting_) return;
    if (rankUI && rankUI->isOpen()) return;  // the leaderboard has the keys (its Esc closes it)
    const bool back = Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(Input::kPadB);
    // Away from the home tab only the back key acts, so arrows and Enter cannot move or press tabs
    // behind an open panel.
    if (tab_ != "home") {
        if (back) showTab("home");
        return;  // the open panel has the other keys
    }
    if (const int step = columnStep()) {
        moveFocus(tabs, step);
    } else if (Input::getKeyDown(Key::Enter) || Input::gamepadButtonDown(Input::kPadA)) {
        // press goes through the listener that start bound, so the key does the same as a click.
        if (sd::ui::Button* b = focused(tabs))
            b->press();
        else
            startRun();
    } else if (Input::getKeyDown(Key::Space)) {
        startRun();
    }
}
