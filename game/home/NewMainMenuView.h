#pragma once
// The home scene's screen, styled as a terminal: it loads the profile, greets the pilot by the
// local hour, types the position and profile texts, counts the wallet up, runs the daily
// sign-in (a rewarded video for 100 coins), opens the world leaderboard, the box panel and the
// hangar (the ship-change carousel and the module screen, with the hangar's two sub-buttons to
// go from one to the other), links to the players' chat group, and starts a run by activating
// the game scene it began loading in the background on its first frame. Switching the view runs
// the black shutters (changePingMu). It is the panels' home screen (HomeScreenPort): their pop-up,
// the box counter, the desk icons and the start buttons; and what the last run's score upload
// has to say comes up in the pop-up.
//
// Keys: Tab, the arrows or the gamepad's stick move the marker along the side buttons, Enter
// (the gamepad's A) presses the marked one (or starts a run when none is marked), Esc (B) closes
// an open dialog or panel; L and B open the leaderboard and the box panel, C (the gamepad's Y)
// the hangar on its ship-change view and M on its module view; in the hangar Tab (Y) goes to
// its other view; Space and J start a run, D (the gamepad's X) the daily sector.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Subscription.h"
#include "engine/render/Sprite.h"
#include "game/home/HomeScreenBase.h"
#include "game/leaderboard/Myrank.h"

namespace sd {
class Entity;
class SceneLoad;
struct RewardedVideoEvent;
}  // namespace sd
namespace sd::ui {
class Button;
class Text;
}  // namespace sd::ui
class BoxManger;
class RankUI;

class NewMainMenuView : public HomeScreenBase {
public:
    static NewMainMenuView* instance;
    /// The background load of the game scene, begun on the first frame, held until a run starts.
    static std::shared_ptr<sd::SceneLoad> async;

    NewMainMenuView();
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Starts a run: the game scene loaded in the background is let in (every run is a fresh
    /// load of it).
    void startRun();
    /// Starts the day's daily sector (the seed is the local date): the run goes as startRun's,
    /// its score is kept as the day's best.
    void startDaily();
    /// The daily button's label: the sector's name and the day's best.
    void showDailyBest();
    void StartGame() override;
    void loadHelpScance();

    /// The greeting for a local hour ("早上好" ... "怎么还不睡觉啊").
    static std::string greeting(int hour);
    /// Loads the profile and greets a named pilot.
    void loadDataView();
    void initHome();
    void ShowHomeEntity();
    void RandomShangzhi();
    /// The shutters close, the view named changes ("rank", "desktop", "change", "add",
    /// "pingmuSet"), they open.
    void changePingMu(const std::string& view);
    void showName(const std::string& text);
    void showPlayerInfo(const std::string& text, float seconds);
    void showViewOneText(const std::string& text, float seconds);
    void showAiTobotText(const std::string& text, float seconds);
    void clearHomeText();
    /// One of the robot's four emotes at random, with the finger hint; both go after 2.5 s.
    void showRobotEmjoy();
    void hideRobotEmjoy();
    /// Moves the marker onto a side button.
    void setChooseButton(sd::ui::Button* button);
    /// The sign-in dialog's confirm button.
    void qiandao();
    void openQQ();
    /// A shutter transition is under way.
    bool switching() const { return switching_; }
    /// Opens the world leaderboard with what the home screen fetched.
    void openRank();
    /// The hangar button: its sub-buttons come up and the view changes to `view` ("change", the
    /// ship-change carousel "切换机体", or "add", the module screen "强化机体"). Ignored while
    /// the shutters run.
    void openHangar(const std::string& view = "change");
    /// Back from the hangar to the desk (through the shutters).
    void closeHangar();
    /// The hangar's view is showing (or its shutters are bringing it in).
    bool hangarOpen() const;
    /// The settings chose the older home screen (or the current one again): said in the pop-up,
    /// then the home scene opens again as the chosen screen.
    void homeStyleChanged(bool classic);
    /// True while a panel (box, modules, skins, loadout, sign-in, settings) is open.
    bool panelOpen() const;

    // HomeScreenPort (openPop is the base's)
    void reduceBoxNum() override;
    void showDeskIcons() override;
    void closeDeskIcons() override;
    void showStartAndJiku() override;
    void hideStartAndJiku() override;
    void updateCoinAndSinalShow(int coin, int signalCoin) override;

    // --- designer fields
    sd::ui::Text* statusLabel = nullptr;
    RankUI* rankUI = nullptr;
    sd::ui::Button* startButton = nullptr;
    sd::ui::Button* mainMenu_openBox = nullptr;
    sd::ui::Button* jiKuButton = nullptr;      // the hangar, beside the start button
    sd::ui::Button* dailyButton = nullptr;     // the daily sector, in the right column
    sd::Entity* jiKuButtonPanel = nullptr;     // the hangar's sub-buttons, over its views
    sd::Entity* jiKuMarker = nullptr;          // under the sub-button of the view shown
    sd::ui::Button* addJitiButton = nullptr;   // sub-button: the module screen
    sd::ui::Button* addPanelClose = nullptr;   // the module screen's way back
    sd::Entity* deskIcons = nullptr;           // the row of home buttons
    sd::Entity* addPanel = nullptr;            // the module screen
    sd::ui::Button* changeJitiButton = nullptr;  // sub-button: the ship-change carousel
    sd::ui::Button* changePanelClose = nullptr;
    sd::Entity* changePanel = nullptr;  // the skin carousel
    sd::Entity* initPanel = nullptr;    // the pre-run loadout
    sd::ui::Text* BoxInfoText = nullptr;
    BoxManger* box = nullptr;

    sd::ui::Text* PostionInfoText = nullptr;
    sd::ui::Text* PlayerInfoText = nullptr;
    sd::ui::Text* robotText = nullptr;
    sd::ui::Text* coinText = nullptr;
    sd::ui::Text* sianlCoinText = nullptr;
    sd::ui::Text* shangZhiText = nullptr;
    sd::ui::Text* name = nullptr;  // its parent is shown when a name is set
    sd::Entity* robotEmjoy = nullptr;            // an Image
    std::vector<sd::Sprite> robotEmjoys;         // four emotes
    sd::Entity* shouZhi = nullptr;               // the pointing-finger hint
    /// The bar that sweeps across the screen when a run starts, before the loadout shows.
    sd::Entity* backView = nullptr;
    sd::Entity* playerInfoBiankuang = nullptr;
    sd::Entity* backGroup_Black_shang = nullptr;
    sd::Entity* backGroup_Black_xia = nullptr;
    sd::Entity* helpPanel = nullptr;
    sd::Entity* logoPanel = nullptr;  // the logo splash, shown on the first home screen of a launch
    sd::Entity* qiandaoView = nullptr;
    sd::ui::Button* deskTopButton = nullptr;
    sd::ui::Button* qiandaoButton = nullptr;
    sd::ui::Button* qiandaoView_qiandao = nullptr;
    sd::ui::Button* qiandaoView_quxiao = nullptr;
    sd::ui::Button* rankingButton = nullptr;
    sd::ui::Button* QQbutton = nullptr;
    sd::ui::Button* dangAnButton = nullptr;
    sd::ui::Button* pingmuSetButton = nullptr;
    sd::Entity* pingmuSetPanel = nullptr;  // the settings panel
    /// The side buttons in the order Tab and the arrows walk them.
    std::vector<sd::ui::Button*> sideButtons;
    Myrank myrank;
    std::string Ad_Id;
    /// Coins credited by sign-in rewards this screen (one reward, one credit).
    int signInRewards = 0;

private:
    void writeStatus();
    void onVideo(const sd::RewardedVideoEvent& e);
    void typeInto(sd::ui::Text* t, const std::string& s, float seconds, std::function<void()> done = {});
    void pressFocused();
    void markHangar(const std::string& view);
    /// Closes the leaderboard view (when open) without its own way back to the desk.
    void putRankAway();
    bool switching_ = false;
    sd::Subscription videoSub_;
    bool starting_ = false;
    std::string notice_;
    sd::Subscription uploadSub_;
};
