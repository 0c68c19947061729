#pragma once
// The first plain home screen: loads the profile, shows the pilot's wallet and best results,
// opens the box panel and the module screen, and starts a run (the start button, or Enter,
// Space, J, gamepad A while no panel is open) by loading the game scene "SampleScene".
// It is the panels' home screen (HomeScreenPort): their pop-up, the box counter, the desk
// icons and the start buttons.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/meta/HomeScreenPort.h"

namespace sd {
class Entity;
class ScreenLabel;
}  // namespace sd
namespace sd::ui {
class Button;
class Text;
}  // namespace sd::ui
class BoxManger;

class HomeStarter : public sd::Behaviour, public HomeScreenPort {
public:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Loads the game scene (every run is a fresh load).
    void startRun();
    /// Shows the module screen ("强化机体") or hides it.
    void showAddPanel(bool shown);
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

    // --- designer fields
    sd::ScreenLabel* statusLabel = nullptr;
    sd::ScreenLabel* titleLabel = nullptr;
    sd::ui::Button* startButton = nullptr;
    sd::ui::Button* mainMenu_openBox = nullptr;
    sd::ui::Button* addJitiButton = nullptr;
    sd::ui::Button* addPanelClose = nullptr;  // the module screen's way back
    sd::Entity* deskIcons = nullptr;          // the row of home buttons
    sd::Entity* addPanel = nullptr;           // the module screen
    sd::Entity* pop = nullptr;                // the pop-up box
    sd::ui::Text* popText = nullptr;
    sd::ui::Text* BoxInfoText = nullptr;
    BoxManger* box = nullptr;

    bool ispop = false;

private:
    void writeStatus();
    bool starting_ = false;
    std::string notice_;
};
