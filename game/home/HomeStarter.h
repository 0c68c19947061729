#pragma once
// The first plain home screen: loads the profile, shows the pilot's wallet and best results,
// asks the leaderboard for the pilot's standing on its first frame, opens the world
// leaderboard (its button, or the L key), and starts a run (its button, Enter, Space or J) by
// loading the game scene "SampleScene". Keys go to the leaderboard while it is open. What the
// last run's score upload has to say (a refusal, no connection) is shown over the status.
#include <string>

#include "engine/platform/Subscription.h"
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Text;
}
class RankUI;

class HomeStarter : public sd::Behaviour {
public:
    void awake() override;
    void start() override;
    void update() override;

    /// Loads the game scene (every run is a fresh load).
    void startRun();
    /// Opens the world leaderboard with what the home screen fetched.
    void openRank();

    sd::ui::Text* statusLabel = nullptr;  // designer fields
    RankUI* rankUI = nullptr;

private:
    void showUploadMessage(const std::string& message);
    bool starting_ = false;
    std::string status_;
    sd::Subscription uploadSub_;
};
