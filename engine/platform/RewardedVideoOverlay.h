#pragma once
// What the simulated rewarded video shows on screen while it "plays": a full-screen dimmed
// panel with the countdown and a close button. The provider keeps the logic and the timing;
// an overlay only draws and forwards the player's taps (SimulatedRewardedVideo::close() for
// the close button, click() for the panel). Runs on the main thread. The built-in one is
// SimulatedVideoOverlay, which the default provider carries.
#include <string>

namespace sd {

class SimulatedRewardedVideo;

class RewardedVideoOverlay {
public:
    virtual ~RewardedVideoOverlay() = default;
    /// A video starts playing: show the panel. `video` outlives the panel.
    virtual void open(SimulatedRewardedVideo& video, const std::string& placementId) = 0;
    /// Every frame while open: seconds left (0 once the video has played to its end, when
    /// the panel should say that the reward is granted and offer only the close button).
    virtual void update(double remainingSeconds) = 0;
    /// The video has closed: take the panel away.
    virtual void close() = 0;
};

}  // namespace sd
