#pragma once
// The rewarded-video sample's desk: loads and shows a placement of the installed provider
// (the simulated one with its countdown panel unless another SDK was installed), logs every
// event it hears with its time, and pays 50 coins for each Reward. With the simulated provider
// the failure switches make loads or plays fail; the provider's options are put back when the
// sample closes. Keys: L load, V play, F / P the failure switches.
#include <deque>
#include <string>

#include "engine/platform/RewardedVideo.h"
#include "engine/platform/SimulatedRewardedVideo.h"
#include "engine/scene/Behaviour.h"

namespace sd::samples {

class VideoDesk : public Behaviour {
public:
    std::string placement;
    int coins = 0;
    int maxLines = 13;

    void load();
    /// Shows the placement, loading it first when nothing is ready.
    void play();
    void toggleFailLoads();
    void toggleFailPlays();
    /// The simulated provider, or nullptr when another one is installed.
    SimulatedRewardedVideo* simulated() const;

    const std::deque<std::string>& log() const { return log_; }
    int eventCount(RewardedVideoEvent::Type type) const;
    /// "已就绪", "播放中", ...
    std::string status() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void heard(const RewardedVideoEvent& e);
    void note(const std::string& line);

    Subscription sub_;
    std::deque<std::string> log_;
    int counts_[8] = {};
    bool loading_ = false;
    SimulatedRewardedVideoOptions saved_;
    bool haveSaved_ = false;
};

}  // namespace sd::samples
