#pragma once
// The built-in rewarded-video provider: no network, no SDK. A load completes after
// loadSeconds; show() "plays" a video of playSeconds, counted in unscaled simulated time
// (Time), so it goes on while the game is held and is deterministic in tests. Closing before
// the end grants nothing; playing to the end gives PlayEnd then Reward, and the video closes
// when the player closes it (at once when no overlay is installed).
//
// Event order: full play   PlayStart, PlayEnd, Reward, Closed
//              closed early PlayStart, Closed
// A show() while the placement is still loading plays it as soon as it has loaded; a show()
// with nothing ready or requested gives PlayFailed.
//
// It advances in a MainThread poller, so it needs MainThread::drain() each frame like every
// other service.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/RewardedVideo.h"
#include "engine/platform/RewardedVideoOverlay.h"

namespace sd {

struct SimulatedRewardedVideoOptions {
    /// Seconds from load() to Loaded.
    double loadSeconds = 0.5;
    /// Length of the "video" in seconds.
    double playSeconds = 5.0;
    /// Every load fails (to try the failure paths).
    bool failLoads = false;
    /// Every show of a loaded video fails.
    bool failPlays = false;
};

class SimulatedRewardedVideo final : public RewardedVideo {
public:
    explicit SimulatedRewardedVideo(SimulatedRewardedVideoOptions options = {});
    ~SimulatedRewardedVideo() override;

    void initialise(const std::string& appId, const std::string& appKey) override;
    void load(const std::string& placementId, const RewardedVideoExtras& extras = {}) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;

    /// The panel to show while playing; nullptr plays without one.
    void setOverlay(std::shared_ptr<RewardedVideoOverlay> overlay);
    const std::shared_ptr<RewardedVideoOverlay>& overlay() const { return overlay_; }
    SimulatedRewardedVideoOptions& options() { return options_; }

    // --- for the overlay (and tests)
    bool initialised() const { return initialised_; }
    bool playing() const { return playing_; }
    const std::string& playingPlacement() const { return playingId_; }
    /// Seconds left of the playing video; 0 once it has played to its end.
    double remainingSeconds() const;
    /// The close button: ends the video (with no reward if it has not played to its end).
    void close();
    /// A tap on the video.
    void click();
    /// The extras passed with the last load() of a placement.
    RewardedVideoExtras lastExtras(const std::string& placementId) const;

private:
    void poll();
    void startPlaying(const std::string& placementId);

    SimulatedRewardedVideoOptions options_;
    std::shared_ptr<RewardedVideoOverlay> overlay_;
    int poller_ = 0;
    bool initialised_ = false;
    std::map<std::string, double> loading_;  // placement -> time the load completes
    std::set<std::string> ready_;
    std::map<std::string, RewardedVideoExtras> extras_;
    std::string showWhenLoaded_;
    bool playing_ = false;
    bool ended_ = false;
    std::string playingId_;
    double playStart_ = 0.0;
};

}  // namespace sd
