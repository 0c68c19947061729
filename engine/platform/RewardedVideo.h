#pragma once
// The rewarded-video advertising service. A provider is initialised with the application id
// and key, loads placements (with extra parameters), says whether one is ready, and shows it;
// what happens then comes back as events, always on the main thread (at MainThread::drain,
// never inside the call that caused them):
//   Loaded, LoadFailed      after load()
//   PlayStart               the video began
//   PlayEnd                 it played to its end
//   Reward                  after PlayEnd only: the one event that grants anything
//   PlayFailed              show() could not play (nothing ready, already playing, ...)
//   Clicked                 the player tapped the video
//   Closed                  the video went away (after a full play, or early: no reward)
//
//   auto& ads = RewardedVideo::provider();
//   ads.initialise(s.adAppId, s.adAppKey);
//   ads.load(s.adPlacementHome);
//   rewardSub_ = ads.listen([this](const RewardedVideoEvent& e) {
//       if (e.type == RewardedVideoEvent::Type::Reward) grantCoins();
//   });
//   if (!ads.isReady(id)) ads.load(id);
//   ads.show(id);
//
// The built-in provider is SimulatedRewardedVideo with its on-screen panel
// (SimulatedVideoOverlay in engine/ads: a countdown and a close button over the running scene); another SDK
// is plugged in with install().
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/Subscription.h"

namespace sd {

class RewardedVideoOverlay;

struct RewardedVideoEvent {
    enum class Type { Loaded, LoadFailed, PlayStart, PlayEnd, PlayFailed, Clicked, Closed, Reward };
    Type type = Type::Loaded;
    std::string placementId;
    /// Why, for LoadFailed and PlayFailed.
    std::string error;

    /// "loaded", "load failed", "play start", ... for log lines.
    static const char* name(Type type);
};

using RewardedVideoExtras = std::map<std::string, std::string>;

class RewardedVideo {
public:
    RewardedVideo();
    virtual ~RewardedVideo();
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    virtual void initialise(const std::string& appId, const std::string& appKey) = 0;
    /// Requests a video for the placement; Loaded or LoadFailed follows.
    virtual void load(const std::string& placementId, const RewardedVideoExtras& extras = {}) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    /// Plays a loaded video of the placement; PlayStart or PlayFailed follows.
    virtual void show(const std::string& placementId) = 0;

    /// Logs every event (the SDK's debug log).
    void setDebugLog(bool on) { debugLog_ = on; }
    bool debugLog() const { return debugLog_; }

    /// Calls `handler` on the main thread for every event while the Subscription lives.
    Subscription listen(std::function<void(const RewardedVideoEvent&)> handler);

    /// The installed provider; if none was, a SimulatedRewardedVideo is made on first use,
    /// with the overlay of the default overlay factory when one is set (the application sets
    /// SimulatedVideoOverlay, engine/ads; without one the video plays with nothing on screen).
    static RewardedVideo& provider();
    /// The overlay the default provider shows. Setting it also gives the overlay to a default
    /// provider made before, if that one has none.
    static void setDefaultOverlayFactory(
        std::function<std::shared_ptr<RewardedVideoOverlay>()> factory);
    static void install(std::unique_ptr<RewardedVideo> provider);

protected:
    /// Queues an event for the listeners (delivered at the next drain). Safe from any thread.
    void emit(RewardedVideoEvent event);

private:
    struct Listeners;
    std::shared_ptr<Listeners> listeners_;
    bool debugLog_ = false;
};

}  // namespace sd
