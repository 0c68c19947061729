/*
 * Drives the home screen from the profile load to the hand-over to a run. awake() loads the save
 * and registers the screen; start() begins the held game-scene load, chooses between splash and
 * home, and wires the buttons; then update() and the button listeners feed the same methods. Views
 * change through changePingMu, which holds switching_ while the shutters move; a run goes through
 * startRun to StartGame, which sets starting_ and hands async over. startRun, startDaily and
 * openRank test both flags and panelOpen() before they go ahead. The texts and counters are filled
 * from the shared profile objects.
 */
#include "game/home/NewMainMenuView.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Browser.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/DailySector.h"
#include "game/flow/RandomUtils.h"
#include "game/flow/RunState.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/meta/BoxManger.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"

using sd::Log;

NewMainMenuView* NewMainMenuView::instance = nullptr;
// Static, so the load is not tied to one screen object: start() replaces it, StartGame passes it
// on, and onDestroy drops it if it was not let in.
std::shared_ptr<sd::SceneLoad> NewMainMenuView::async;

// The placement id is read once, here. qiandao asks for the video with this copy and onVideo
// compares against it, so the two cannot disagree while the screen lives.
NewMainMenuView::NewMainMenuView() : HomeScreenBase(-228.0f), Ad_Id(sd::Settings::current().adPlacementHome) {}

void NewMainMenuView::awake() {
    // The whole profile before any panel is made: the panels' loads write the wallet back.
    SaveSystem& save = SaveSystem::Instance();
    save.loadProfile();
    // A damaged or unwritable save is told once, here.
    notice_ = save.takeSaveNotice();
    instance = this;
    becomeCurrent(Ad_Id);
    // Comes after the load and after the notice is taken, so the first text written already has
    // the loaded wallet and any save notice.
    writeStatus();
    uploadSub_ = ScoreUpload::onMessage([this](const std::string& m) { openPop(m, 3.0f); });
}

// The test on instance keeps a screen that goes late from clearing the pointer of a newer one
// whose awake() has already run. A load whose activation was allowed is left alone, since it is
// bringing the run in.
void NewMainMenuView::onDestroy() {
    stopBeingCurrent();
    if (instance == this) instance = nullptr;
    // A load begun for this screen and never let in goes with it.
    if (async && !async->activationAllowed()) async.reset();
}

// Both ends of a range count, so 7 and 10 both give the morning text. An hour that no range takes,
// such as 2, falls through to the last line.
std::string NewMainMenuView::greeting(int h) {
    if (h >= 7 && h <= 10) return "早上好";
    if (h >= 12 && h <= 13) return "中午好";
    if (h >= 15 && h <= 17) return "下午好";
    if (h >= 19 && h <= 23) return "晚上好";
    return "怎么还不睡觉啊";
}

void NewMainMenuView::start() {
    hideStartAndJiku();
    // Begun long before it is needed, so that pressing start does not have to wait for the whole
    // load; StartGame hands it to letRunIn.
    async = sd::SceneManager::loadAsync(RunState::kGameScene);
    loadDataView();
    if (RankManager::Instance) RankManager::Instance->getRank(GameData::Instance().playerName);
    GameData& g = GameData::Instance();
    SaveSystem& save = SaveSystem::Instance();
    // Setting isLogo sends the code below down the branch without the splash. oneEndHelp itself
    // stays set, so this block runs again on the next home screen until the box button clears it.
    if (g.oneEndHelp) {
        save.isLogo = true;
        if (logoPanel) logoPanel->setActive(false);
        openPop("已完成教程", 1.0f);
        if (helpPanel) helpPanel->setActive(true);
        save.Save_Game_Data(g);
    }
    clearHomeText();
    // The logo splash plays once per launch; it then shows the home screen itself (or starts
    // the tutorial run for a pilot who has not flown it).
    if (save.isLogo || !logoPanel) {
        save.isLogo = true;
        initHome();
        ShowHomeEntity();
        if (logoPanel) logoPanel->setActive(false);
    } else {
        logoPanel->setActive(true);
        save.isLogo = true;
    }

    if (mainMenu_openBox)
        mainMenu_openBox->onClick().addListener([this] {
            setChooseButton(mainMenu_openBox);
            GameData& data = GameData::Instance();
            // Pressing the box button is what ends the tutorial's last hint: the flag is saved as
            // false, so start() does not bring the help panel up again.
            if (data.oneEndHelp) {
                data.oneEndHelp = false;
                SaveSystem::Instance().Save_Game_Data(data);
            }
            if (helpPanel) helpPanel->setActive(false);
            if (box) box->showBoxPanel();
        });
    if (jiKuButton) jiKuButton->onClick().addListener([this] { openHangar("change"); });
    if (dailyButton) dailyButton->onClick().addListener([this] { startDaily(); });
    if (changeJitiButton) changeJitiButton->onClick().addListener([this] { openHangar("change"); });
    if (addJitiButton) addJitiButton->onClick().addListener([this] { openHangar("add"); });
    if (addPanelClose) addPanelClose->onClick().addListener([this] { closeHangar(); });
    if (changePanelClose) changePanelClose->onClick().addListener([this] { closeHangar(); });
    // The panels are put away whatever state the scene gives them. One left active would make
    // panelOpen() true, and update() would return before it reaches the home keys.
    if (addPanel) addPanel->setActive(false);
    if (changePanel) changePanel->setActive(false);
    if (jiKuButtonPanel) jiKuButtonPanel->setActive(false);
    if (initPanel) initPanel->setActive(false);
    if (deskTopButton)
        deskTopButton->onClick().addListener([this] {
            setChooseButton(deskTopButton);
            changePingMu("desktop");
        });
    if (qiandaoButton)
        qiandaoButton->onClick().addListener([this] {
            setChooseButton(qiandaoButton);
            if (qiandaoView) qiandaoView->setActive(true);
        });
    if (qiandaoView_qiandao) qiandaoView_qiandao->onClick().addListener([this] { qiandao(); });
    if (qiandaoView_quxiao)
        qiandaoView_quxiao->onClick().addListener([this] {
            if (qiandaoView) qiandaoView->setActive(false);
        });
    if (rankingButton) rankingButton->onClick().addListener([this] { openRank(); });
    if (QQbutton) QQbutton->onClick().addListener([this] { openQQ(); });
    if (dangAnButton)
        dangAnButton->onClick().addListener([this] {
            setChooseButton(dangAnButton);
            openPop("作者正在努力更新哟", 5.0f);
        });
    if (pingmuSetButton)
        pingmuSetButton->onClick().addListener([this] {
            setChooseButton(pingmuSetButton);
            if (!switching_) changePingMu("pingmuSet");
        });
    if (pingmuSetPanel) pingmuSetPanel->setActive(false);
    if (backView) backView->setActive(false);
    if (qiandaoView) qiandaoView->setActive(false);
    // The change to the leaderboard view cleared the position and profile texts, so closing the
    // leaderboard types them again.
    if (rankUI) rankUI->onClosed = [this] { initHome(); };
    if (rankUI) rankUI->openPop = [this](const std::string& t, float s) { openPop(t, s); };
}

// With no name there is nobody to greet, and the return also skips the coin counters;
// ShowHomeEntity counts those up on its own.
void NewMainMenuView::loadDataView() {
    const std::string& n = GameData::Instance().playerName;
    if (n.empty()) return;
    showAiTobotText(greeting(sd::Clock::now().hour) + "，" + n, 1.2f);
    updateCoinAndSinalShow(0, 0);
}

void NewMainMenuView::showRobotEmjoy() {
    if (!robotEmjoy) return;
    if (!robotEmjoys.empty())
        if (auto* img = robotEmjoy->getComponent<sd::ui::Image>())
            img->setSprite(robotEmjoys[static_cast<std::size_t>(
                RandomUtils::random(0, static_cast<int>(robotEmjoys.size())))]);
    robotEmjoy->setActive(true);
    if (shouZhi) shouZhi->setActive(true);
    // Drops the timer of an earlier call. Without this, an emote shown at 0 s and again at 2 s
    // would be hidden at 2.5 s instead of 4.5 s.
    cancelInvoke("hideRobotEmjoy");
    invoke("hideRobotEmjoy", 2.5f, [this] { hideRobotEmjoy(); });
}

void NewMainMenuView::hideRobotEmjoy() {
    if (robotEmjoy) robotEmjoy->setActive(false);
    if (shouZhi) shouZhi->setActive(false);
}

void NewMainMenuView::initHome() {
    showRobotEmjoy();
    if (playerInfoBiankuang) playerInfoBiankuang->setActive(true);
    // The two draws are joined as text, 1234 and 56 giving 1234.56. Starting the second at 10
    // keeps a single digit from appearing after the point.
    const int whole = RandomUtils::random(100, 2000);
    const int part = RandomUtils::random(10, 99);
    const std::string entropy = std::to_string(whole) + "." + std::to_string(part);
    const GameData& g = GameData::Instance();
    const CountData& c = CountData::Instance();
    const std::string profile = "档案：" + g.playerName + "\n最高分：" + std::to_string(c.score) +
                                "\n最高连击：暂无\n排行榜名次：未知 \n最远到达：" + std::to_string(c.part) +
                                "星区\n游戏时间：未知";
    typeInto(PostionInfoText, "当前坐标：月球空间站\n空间熵值：" + entropy, 1.0f, [this, profile] {
        showPlayerInfo(profile, 2.4f);
        showName(GameData::Instance().playerName);
    });
    typeInto(BoxInfoText, "你还剩 " + std::to_string(g.boxNum) + " 个叠加态盒子", 1.0f);
    showDailyBest();
}

void NewMainMenuView::ShowHomeEntity() {
    if (box && box->panel) box->panel->setActive(false);
    showStartAndJiku();
    showDeskIcons();
    countUp(coinText, static_cast<float>(PlayerData::Instance().coin), 1.0f);
    countUp(sianlCoinText, static_cast<float>(PlayerData::Instance().signalCoin), 1.0f);
    RandomShangzhi();
}

// Nothing is stored, so each call shows a new figure: 0.5 from the generator gives 100 + 950 =
// 1050, counted up over one second.
void NewMainMenuView::RandomShangzhi() {
    countUp(shangZhiText, 100.0f + static_cast<float>(sd::Random::value()) * 1900.0f, 1.0f);
}

// A missing text still calls done at once, so a chain such as initHome's goes on when a designer
// field is not set. done is tested before it is called because calling an empty std::function
// throws.
void NewMainMenuView::typeInto(sd::ui::Text* t, const std::string& s, float seconds, std::function<void()> done) {
    if (!t) {
        if (done) done();
        return;
    }
    t->setText("");
    sd::Tweens::typeText(t->entity(), [t](const std::string& part) { t->setText(part); }, s, seconds)
        .onComplete([done] {
            if (done) done();
        });
}

// An empty text hides the parent as well, so no empty frame is left around the name.
void NewMainMenuView::showName(const std::string& text) {
    if (!name) return;
    if (sd::Entity* p = name->entity().parent()) p->setActive(!text.empty());
    name->setText(text);
}
void NewMainMenuView::showPlayerInfo(const std::string& text, float seconds) { typeInto(PlayerInfoText, text, seconds); }
void NewMainMenuView::showViewOneText(const std::string& text, float seconds) { typeInto(PostionInfoText, text, seconds); }
void NewMainMenuView::showAiTobotText(const std::string& text, float seconds) { typeInto(robotText, text, seconds); }

void NewMainMenuView::clearHomeText() {
    if (PostionInfoText) PostionInfoText->setText("");
    if (PlayerInfoText) PlayerInfoText->setText("");
}

void NewMainMenuView::setChooseButton(sd::ui::Button* button) { markButton(sideButtons, button); }

// The handler is put back after the close, so that the next time the player closes the leaderboard
// the home texts are typed again.
void NewMainMenuView::putRankAway() {
    if (!rankUI || !rankUI->isOpen()) return;
    rankUI->onClosed = nullptr;  // closed by a view change, it must not change the view again
    rankUI->CloseUI();
    rankUI->onClosed = [this] { initHome(); };
}

// With both shutters the change takes about 2.3 s: 1 s to close, 0.3 s held, 1 s to open, with the
// view swapped just before the opening. switching_ is set for that whole time. The desk icons come
// back at once, and the hangar views hide them again in the swap.
void NewMainMenuView::changePingMu(const std::string& view) {
    showDeskIcons();
    switching_ = true;
    auto close = [](sd::Entity* shutter, float alpha) -> sd::Tween {
        if (auto* img = shutter->getComponent<sd::ui::Image>()) img->setColor(sd::Color(0, 0, 0, alpha));
        return sd::Tweens::scaleY(*shutter, 3.5f, 1.0f);
    };
    // view is captured by copy: the swap runs about 1.3 s later, when the caller's string may be
    // gone.
    auto switchView = [this, view] {
        if (view == "rank") {
            clearHomeText();
            showName(GameData::Instance().playerName);
            // ranking counts from 0 and is negative for a pilot with no place: 0 is shown as 1, 41
            // as 42, and -1 as 未上榜.
            const std::string place = myrank.ranking >= 0 ? std::to_string(myrank.ranking + 1) : "未上榜";
            showPlayerInfo("名字：" + myrank.name + "\n最高分:" + std::to_string(myrank.score) + "\n当前名次：" + place,
                           1.8f);
            showAiTobotText("世界排行榜", 0.2f);
            if (addPanel) addPanel->setActive(false);
            if (changePanel) changePanel->setActive(false);
            if (jiKuButtonPanel) jiKuButtonPanel->setActive(false);
            if (pingmuSetPanel) pingmuSetPanel->setActive(false);
        } else if (view == "change" || view == "add") {
            // Both hangar views share this branch. The sub-button panel is not touched, as
            // openHangar has already shown it. One of the two panels is active afterwards, and
            // update() reads that to know which view Tab goes to.
            const bool change = view == "change";
            putRankAway();
            showAiTobotText(change ? "切换机体" : "强化机体", 0.2f);
            if (changePanel) changePanel->setActive(change);
            if (addPanel) addPanel->setActive(!change);
            if (pingmuSetPanel) pingmuSetPanel->setActive(false);
            markHangar(view);
            closeDeskIcons();
        } else if (view == "pingmuSet") {
            clearHomeText();
            if (changePanel) changePanel->setActive(false);
            if (addPanel) addPanel->setActive(false);
            if (jiKuButtonPanel) jiKuButtonPanel->setActive(false);
            putRankAway();
            if (pingmuSetPanel) pingmuSetPanel->setActive(true);
            showAiTobotText("屏幕设置", 0.2f);
        } else if (view == "desktop") {
            initHome();
            if (addPanel) addPanel->setActive(false);
            if (changePanel) changePanel->setActive(false);
            if (jiKuButtonPanel) jiKuButtonPanel->setActive(false);
            if (pingmuSetPanel) pingmuSetPanel->setActive(false);
            putRankAway();
        }
    };
    // Either shutter's completion releases switching_. With neither shutter there is no tween to
    // do it, so the last line clears the flag; left set, it would block startRun and openHangar
    // for good.
    auto open = [this] {
        for (sd::Entity* s : {backGroup_Black_shang, backGroup_Black_xia}) {
            if (!s) continue;
            sd::Tweens::scaleY(*s, 0.0f, 1.0f).onComplete([this] { switching_ = false; });
        }
        if (!backGroup_Black_shang && !backGroup_Black_xia) switching_ = false;
    };
    // Closing needs the pair. With one missing, the view changes inside this call and the opening
    // still runs on the shutter that is there.
    if (!backGroup_Black_shang || !backGroup_Black_xia) {
        switchView();
        open();
        return;
    }
    close(backGroup_Black_xia, 0.0f);
    // The upper shutter alone carries the chain, since both close in the same second. Its scaleX
    // tween adds the 0.3 s hold. switchView and open are copied into the callbacks because these
    // locals no longer exist when they run.
    close(backGroup_Black_shang, 1.0f).onComplete([this, switchView, open] {
        sd::Tweens::scaleX(*backGroup_Black_shang, 1.0f, 0.3f).onComplete([switchView, open] {
            switchView();
            open();
        });
    });
}

// notice_ is kept, not used up, so it heads the label on each rewrite, for instance after a
// sign-in credit, and does not vanish with the first one.
void NewMainMenuView::writeStatus() {
    if (!statusLabel) return;
    const PlayerData& p = PlayerData::Instance();
    std::string text = "金币 " + std::to_string(p.coin) + "    信号币 " + std::to_string(p.signalCoin);
    if (!notice_.empty()) text = notice_ + "\n" + text;
    statusLabel->setText(text);
}

// Tests activeInHierarchy, so a panel that is switched on under a hidden parent counts as closed.
// The leaderboard is not among these; update() asks rankUI about it separately.
bool NewMainMenuView::panelOpen() const {
    const bool boxOpen = box && box->panel && box->panel->activeInHierarchy();
    auto open = [](const sd::Entity* p) { return p && p->activeInHierarchy(); };
    return boxOpen || open(addPanel) || open(changePanel) || open(jiKuButtonPanel) || open(initPanel) ||
           open(qiandaoView) || open(pingmuSetPanel);
}

// The reload waits 1.2 s, a little longer than the pop-up's 1 s, so the message can be read before
// the scene goes.
void NewMainMenuView::homeStyleChanged(bool classic) {
    openPop(classic ? "已切换到旧版主界面" : "已切换到新版主界面", 1.0f);
    invoke("reloadHome", 1.2f, [] { sd::SceneManager::load(RunState::kHomeScene); });
}

void NewMainMenuView::pressFocused() {
    if (sd::ui::Button* b = focused(sideButtons))
        b->press();
    else
        startRun();
}

void NewMainMenuView::update() {
    using sd::Input;
    using sd::Key;
    if (logoPanel && logoPanel->activeInHierarchy()) return;  // the splash has the keys
    const bool back = Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(Input::kPadB);
    // Has to come before the panelOpen() test, which counts this dialog too and would return
    // before its keys are read.
    if (qiandaoView && qiandaoView->activeInHierarchy()) {
        if (back) qiandaoView->setActive(false);
        else if (Input::getKeyDown(Key::Enter) || Input::gamepadButtonDown(0)) qiandao();
        return;
    }
    // Also ahead of panelOpen(), which is true for as long as the hangar shows. Keys are dropped
    // while the shutters run, so a second press cannot start another change on top of the first.
    if (hangarOpen()) {
        if (switching_) return;
        if (back)
            closeHangar();
        else if (Input::getKeyDown(Key::Tab) || Input::gamepadButtonDown(Input::kPadY))
            openHangar(addPanel && addPanel->activeInHierarchy() ? "change" : "add");
        return;  // the hangar's view has the other keys
    }
    if (rankUI && rankUI->isOpen()) return;  // the leaderboard has the keys
    if (panelOpen()) return;                  // so has an open panel
    if (switching_) return;
    // A step of the marker uses up the frame; the action keys below are not read in it.
    if (const int step = columnStep()) {
        moveFocus(sideButtons, step);
        return;
    }
    if (Input::getKeyDown(Key::L)) {
        openRank();
        return;
    }
    if (Input::getKeyDown(Key::Enter) || Input::gamepadButtonDown(0))
        pressFocused();
    else if (Input::getKeyDown(Key::Space) || Input::getKeyDown(Key::J))
        startRun();
    else if (Input::getKeyDown(Key::B) && box)
        box->showBoxPanel();
    else if (Input::getKeyDown(Key::M))
        openHangar("add");
    else if (Input::getKeyDown(Key::C) || Input::gamepadButtonDown(Input::kPadY))
        openHangar("change");
    else if (Input::getKeyDown(Key::D) || Input::gamepadButtonDown(Input::kPadX))
        startDaily();
}

void NewMainMenuView::openRank() {
    if (rankingButton) setChooseButton(rankingButton);
    if (!rankUI || starting_ || panelOpen() || switching_) return;
    if (!GameData::Instance().isEndHelp) {
        openPop("请先完成教程", 1.0f);
        return;
    }
    // Fetched before the view change, because the swap types the profile text from myrank.
    myrank = rankUI->Init();
    changePingMu("rank");
    if (box && box->panel) box->panel->setActive(false);
}

void NewMainMenuView::openQQ() {
    if (QQbutton) setChooseButton(QQbutton);
    // The link waits 0.8 s so that the pop-up with the group number, opened below at once for 5 s,
    // is seen first. If the browser refuses, the failure is logged and the number is still on
    // screen.
    invoke("openQQLink", 0.8f, [] {
        if (sd::Status s = sd::Browser::open(sd::Settings::current().chatGroupUrl); !s)
            Log::write("打开链接失败：", s.error());
    });
    openPop("QQ群：" + sd::Settings::current().chatGroupNumber, 5.0f);
}

void NewMainMenuView::qiandao() {
    if (GameData::Instance().verifyIsQiandao()) {
        openPop("今日已经签到完毕", 1.0f);
        return;
    }
    sd::RewardedVideo& ads = sd::RewardedVideo::provider();
    // Subscribes once per screen, however often the button is pressed; a second listener would
    // bring each event to onVideo twice.
    if (!videoSub_.active()) videoSub_ = ads.listen([this](const sd::RewardedVideoEvent& e) { onVideo(e); });
    if (!ads.isReady(Ad_Id)) ads.load(Ad_Id);
    ads.show(Ad_Id);
}

// Where the sign-in is really credited; qiandao just asks for the video. Events of other
// placements are ignored, and those that are not a reward are logged and change nothing, so a
// video that ends without one leaves the day open for another try.
void NewMainMenuView::onVideo(const sd::RewardedVideoEvent& e) {
    if (e.placementId != Ad_Id) return;
    if (e.type != sd::RewardedVideoEvent::Type::Reward) {
        Log::write("签到视频：", sd::RewardedVideoEvent::name(e.type), e.error.empty() ? "" : " ", e.error);
        return;
    }
    GameData& g = GameData::Instance();
    if (g.qiandaoDate == GameData::todayText()) return;  // one credit a day, however many rewards
    g.qiandaoDate = GameData::todayText();
    SaveSystem::Instance().Save_Game_Data(g);
    PlayerData& p = PlayerData::Instance();
    p.addCoin(100);
    ++signInRewards;
    openPop("获得金币100！", 1.0f);
    SaveSystem::Instance().Save_Player_Data(p);
    // Zeros make the counters read the wallet, so this has to follow addCoin.
    updateCoinAndSinalShow(0, 0);
    if (qiandaoView) qiandaoView->setActive(false);
}

// starting_ stays set after the hand-over, so a second press or a late callback cannot let the run
// in twice.
void NewMainMenuView::StartGame() {
    if (starting_) return;
    starting_ = true;
    letRunIn(async);
}

void NewMainMenuView::loadHelpScance() { StartGame(); }

void NewMainMenuView::startDaily() {
    if (starting_ || panelOpen() || switching_) return;
    if (!GameData::Instance().isEndHelp) {
        openPop("请先完成教程", 1.0f);
        return;
    }
    // Armed after the refusals that startRun would make as well; otherwise a refused start would
    // leave the daily sector armed for a later ordinary run.
    DailySector::arm(GameData::todayText());
    openPop("每日星区 " + DailySector::date(), 1.0f);
    startRun();
}

void NewMainMenuView::showDailyBest() {
    if (!dailyButton) return;
    sd::ui::Text* label = dailyButton->entity().getComponentInChildren<sd::ui::Text>(true);
    if (!label) return;
    const int best = CountData::Instance().dailyBest(GameData::todayText());
    label->setText("每日星区\n<size=14>今日最佳 " + std::to_string(best) + "</size>");
}

// A pilot who has not finished the tutorial goes straight to StartGame, without the loadout. With
// a loadout panel the run does not start here: the panel is shown and the call ends.
void NewMainMenuView::startRun() {
    if (starting_ || panelOpen() || switching_) return;
    if (!GameData::Instance().isEndHelp) {
        loadHelpScance();
        return;
    }
    if (initPanel) {
        // The bar sweeps across, then the loadout picks what the ship takes along; its end
        // calls StartGame.
        hideStartAndJiku();
        if (logoPanel) logoPanel->setActive(false);
        if (jiKuButtonPanel) jiKuButtonPanel->setActive(false);
        closeDeskIcons();
        if (backView) {
            starting_ = true;  // no second start while the bar sweeps
            backView->setActive(true);
            backView->setLocalScale({0, 1, 1});
            sd::Tweens::scaleX(*backView, 136.0f, 0.4f).onComplete([this] {
                // Cleared before the loadout shows, because StartGame returns at once while
                // starting_ is set and the loadout could then not start the run. From here the
                // open panel is what stops a second startRun, through panelOpen().
                starting_ = false;
                if (initPanel) initPanel->setActive(true);
            });
        } else {
            initPanel->setActive(true);
        }
        return;
    }
    StartGame();
}

// panelOpen() is not tested, since the hangar itself counts as an open panel and its sub-buttons
// come through here to change views.
void NewMainMenuView::openHangar(const std::string& view) {
    if (starting_ || switching_) return;
    if (jiKuButtonPanel) jiKuButtonPanel->setActive(true);
    changePingMu(view);
}

void NewMainMenuView::closeHangar() {
    if (switching_) return;
    changePingMu("desktop");
}

// Rests on the sub-button panel alone. openHangar shows it before the shutters move and the
// desktop swap hides it after they have closed, so the home keys stay off for the whole way in and
// until the swap on the way out.
bool NewMainMenuView::hangarOpen() const {
    return jiKuButtonPanel && jiKuButtonPanel->activeInHierarchy();
}

// Moves the marker sideways and keeps its height: a button at x 120 and a marker at y -30 give
// (120, -30). The x is copied without conversion, so the two have to be laid out in the same
// frame.
void NewMainMenuView::markHangar(const std::string& view) {
    sd::ui::Button* shown = view == "add" ? addJitiButton : changeJitiButton;
    if (!jiKuMarker || !shown) return;
    auto* marker = sd::ui::RectTransform::of(*jiKuMarker);
    auto* target = sd::ui::RectTransform::of(shown->entity());
    if (marker && target) marker->setAnchoredPosition({target->anchoredPosition().x, marker->anchoredPosition().y});
}

// The new count is saved before the label is looked at, so it is recorded even when the box text
// is not set.
void NewMainMenuView::reduceBoxNum() {
    GameData& g = GameData::Instance();
    g.boxNum -= 1;
    SaveSystem::Instance().Save_Game_Data(g);
    if (!BoxInfoText) return;
    typeInto(BoxInfoText, "你还剩 " + std::to_string(g.boxNum) + " 个叠加态盒子", 0.6f);
}

void NewMainMenuView::showDeskIcons() {
    if (deskIcons) deskIcons->setActive(true);
}

void NewMainMenuView::closeDeskIcons() {
    if (deskIcons) deskIcons->setActive(false);
}

void NewMainMenuView::showStartAndJiku() {
    if (startButton) startButton->entity().setActive(true);
    if (jiKuButton) jiKuButton->entity().setActive(true);
    if (dailyButton) dailyButton->entity().setActive(true);
}

// Hiding the buttons does not stop a start by key; starting_, switching_ and panelOpen() do that.
void NewMainMenuView::hideStartAndJiku() {
    if (startButton) startButton->entity().setActive(false);
    if (jiKuButton) jiKuButton->entity().setActive(false);
    if (dailyButton) dailyButton->entity().setActive(false);
}

// A zero means "take the wallet's value": (250, 0) counts the coins to 250 and the signal coins to
// what PlayerData holds. The status line is written from PlayerData whatever is passed.
void NewMainMenuView::updateCoinAndSinalShow(int coin, int signalCoin) {
    writeStatus();
    const PlayerData& p = PlayerData::Instance();
    countUp(coinText, static_cast<float>(coin != 0 ? coin : p.coin), 1.0f);
    countUp(sianlCoinText, static_cast<float>(signalCoin != 0 ? signalCoin : p.signalCoin), 1.0f);
}
