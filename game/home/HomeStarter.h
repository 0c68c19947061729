#pragma once
// The first plain home screen: loads the profile, shows the pilot's wallet and best results,
// asks the leaderboard for the pilot's standing on its first frame, opens the world
// leaderboard (its button, or L), the box panel (its button, or B) and the module screen (its
// button, or M), and starts a run (its button, Enter, Space, J or gamepad A) by loading the
// game scene "SampleScene". Keys go to the leaderboard or the panel while one is open.
// It is the panels' home screen (HomeScreenPort): their pop-up, the box counter, the desk
// icons and the start buttons. What the last run's score upload has to say (a refusal, no
// connection) comes up in the pop-up.
#include <string>

#include "engine/platform/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "game/meta/HomeScreenPort.h"

namespace sd {
class Entity;
}  // namespace sd
namespace sd::ui {
class Button;
class Text;
}  // namespace sd::ui
class BoxManger;
class RankUI;

class HomeStarter : public sd::Behaviour, public HomeScreenPort {
public:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// The start button: the pre-run loadout first (a tutorial run goes straight in).
    void startRun();
    /// Opens the world leaderboard with what the home screen fetched.
    void openRank();
    /// Shows the module screen ("强化机体") or hides it.
    void showAddPanel(bool shown);
    /// Shows the ship-change carousel ("切换机体") or hides it.
    void showChangePanel(bool shown);
    /// True while the box panel or the module screen is open.
    bool panelOpen() const;

    // HomeScreenPort
    void openPop(const std::string& text, float seconds) override;
    void reduceBoxNum() override;
    void showDeskIcons() override;
    void closeDeskIcons() override;
    void showStartAndJiku() override;
    void hideStartAndJiku() override;
    void updateCoinAndSinalShow(int coin, int signalCoin) override;
    void StartGame() override;

    // --- designer fields
    sd::ui::Text* statusLabel = nullptr;
    RankUI* rankUI = nullptr;
    sd::ui::Button* startButton = nullptr;
    sd::ui::Button* mainMenu_openBox = nullptr;
    sd::ui::Button* addJitiButton = nullptr;
    sd::ui::Button* addPanelClose = nullptr;  // the module screen's way back
    sd::Entity* deskIcons = nullptr;          // the row of home buttons
    sd::Entity* addPanel = nullptr;           // the module screen
    sd::ui::Button* changeJitiButton = nullptr;
    sd::ui::Button* changePanelClose = nullptr;
    sd::Entity* changePanel = nullptr;  // the skin carousel
    sd::Entity* initPanel = nullptr;    // the pre-run loadout
    sd::Entity* pop = nullptr;                // the pop-up box
    sd::ui::Text* popText = nullptr;
    sd::ui::Text* BoxInfoText = nullptr;
    BoxManger* box = nullptr;

    bool ispop = false;

private:
    void writeStatus();
    bool starting_ = false;
    std::string notice_;
    sd::Subscription uploadSub_;
};
