#pragma once
// The older home screen, kept for players who prefer it (the settings' "旧版主界面"). Tabs
// instead of the shutters: the home, ship-change, module and leaderboard panels slide in from
// the left (kHiddenX to kShownX over 0.6 s), the others jump back and hide. It shows a random
// main picture and slogan, the greeting in the robot's bubble for 5 s, a sign-in that only
// shows a rewarded video (no coins), and a start button that squeezes away, stretches the
// loading bar, types "loading...." and lets the game scene in (loaded in the background from
// the first frame, as on the current home screen, so the start does not stall).
//
// Keys: Tab, the arrows or the gamepad's stick move the marker along the tabs, Enter (the
// gamepad's A) presses the marked one (or starts a run when none is marked), Esc (B) closes an
// open panel (back to the home tab), Space starts a run.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Subscription.h"
#include "engine/render/Sprite.h"
#include "game/home/HomeScreenBase.h"

namespace sd {
class Entity;
class SceneLoad;
struct RewardedVideoEvent;
}  // namespace sd
namespace sd::ui {
class Button;
class Image;
class Text;
}  // namespace sd::ui
class RankUI;

class MainMenuView : public HomeScreenBase {
public:
    static MainMenuView* instance;
    /// Local x of a tab panel out of view, in view, and of the leaderboard in view.
    static constexpr float kHiddenX = -795, kShownX = -122, kRankShownX = -100;
    static constexpr float kSlideSeconds = 0.6f;

    MainMenuView() : HomeScreenBase(-208.0f) {}
    /// The five slogans; the home tab draws among the first four.
    static const std::array<const char*, 5> kSlogans;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Slides a tab's panel in ("home", "change", "add", "rank") and puts the others away.
    void showTab(const std::string& tab);
    const std::string& currentTab() const { return tab_; }
    /// The start button: squeeze, bar, "loading....", then the run.
    void startRun();
    /// The sign-in tab: a rewarded video, nothing credited.
    void qiandao();
    /// Back to the current home screen (the settings' choice switched off).
    void useNewHome();

    // HomeScreenPort (openPop is the base's)
    void reduceBoxNum() override;
    void showDeskIcons() override {}
    void closeDeskIcons() override {}
    void showStartAndJiku() override;
    void hideStartAndJiku() override;
    void updateCoinAndSinalShow(int coin, int signalCoin) override;
    void StartGame() override;

    // Designer fields.
    sd::ui::Image* mainPicture = nullptr;
    std::vector<sd::Sprite> mainPictures;  // three
    sd::ui::Text* mainSlogan = nullptr;
    sd::Entity* robotBubble = nullptr;
    sd::ui::Text* robotText = nullptr;
    sd::ui::Text* coinText = nullptr;
    sd::ui::Text* sianlCoinText = nullptr;
    sd::Entity* homePanel = nullptr;
    sd::Entity* changePanel = nullptr;
    sd::Entity* addPanel = nullptr;
    RankUI* rankUI = nullptr;
    sd::ui::Button* homeButton = nullptr;
    sd::ui::Button* changeButton = nullptr;
    sd::ui::Button* addButton = nullptr;
    sd::ui::Button* rankButton = nullptr;
    sd::ui::Button* qiandaoButton = nullptr;
    sd::ui::Button* newHomeButton = nullptr;
    sd::ui::Button* startButton = nullptr;
    /// The panels' ways back ("返回"): they return to the home tab.
    std::vector<sd::ui::Button*> closeButtons;
    /// The tabs in the order Tab and the arrows walk them.
    std::vector<sd::ui::Button*> tabs;
    sd::Entity* backView = nullptr;       // the loading bar
    sd::ui::Text* loadingText = nullptr;
    std::string Ad_Id;

private:
    void onVideo(const sd::RewardedVideoEvent& e);
    void drawSlogan(int among);
    void slide(sd::Entity* panel, float x);
    void putAway(sd::Entity* panel);

    std::string tab_ = "home";
    bool starting_ = false;
    std::shared_ptr<sd::SceneLoad> async_;
    sd::Subscription videoSub_;
};
