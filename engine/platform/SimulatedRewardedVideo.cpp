/*
 * Runs rewarded videos on the unscaled clock: poll(), called by a MainThread poller, moves
 * placements from loading_ to ready_ and ends the playing video when its time is up. initialise()
 * must have had a non-empty id and key before load() queues anything. show() starts a ready
 * placement at once, or leaves its id in showWhenLoaded_ for poll() to start. Progress is reported
 * through emit(), and with an overlay installed a finished video stays open until close() is
 * called.
 */
#include "engine/platform/SimulatedRewardedVideo.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Time.h"

namespace sd {

namespace {
using Type = RewardedVideoEvent::Type;
double now() {
    return Time::unscaledTimeAsDouble();
}
// A deadline of 0.5 is met at a summed time of 0.4999995, because adding 1e-6 carries it past;
// without this the step could slip a frame.
constexpr double kEpsilon = 1e-6;  // frames add up in floats
}  // namespace

SimulatedRewardedVideo::SimulatedRewardedVideo(SimulatedRewardedVideoOptions options)
    : options_(options) {
    poller_ = MainThread::addPoller([this] { poll(); });
}

SimulatedRewardedVideo::~SimulatedRewardedVideo() {
    // The poller's lambda holds this, so it is removed before the members go. The overlay is
    // shared and may outlive this object.
    MainThread::removePoller(poller_);
    if (playing_ && overlay_) overlay_->close();
}

void SimulatedRewardedVideo::initialise(const std::string& appId, const std::string& appKey) {
    initialised_ = !appId.empty() && !appKey.empty();
    if (debugLog())
        Log::write("激励视频：初始化 ", appId, initialised_ ? "" : "（缺少应用ID或密钥）");
}

void SimulatedRewardedVideo::load(const std::string& placementId,
                                  const RewardedVideoExtras& extras) {
    if (!initialised_) {
        emit({Type::LoadFailed, placementId, "not initialised"});
        return;
    }
    if (placementId.empty()) {
        emit({Type::LoadFailed, placementId, "no placement id"});
        return;
    }
    // Stored before the ready and loading checks, so a repeated load() still replaces the extras.
    extras_[placementId] = extras;
    if (ready_.count(placementId)) {
        emit({Type::Loaded, placementId, ""});
        return;
    }
    // A load already under way keeps its first deadline: asked at 10.0 and again at 10.3 with
    // loadSeconds 0.5, it completes at 10.5.
    if (!loading_.count(placementId)) loading_[placementId] = now() + options_.loadSeconds;
}

bool SimulatedRewardedVideo::isReady(const std::string& placementId) const {
    return ready_.count(placementId) > 0;
}

void SimulatedRewardedVideo::show(const std::string& placementId) {
    if (playing_) {
        emit({Type::PlayFailed, placementId, "a video is already playing"});
        return;
    }
    if (!ready_.count(placementId)) {
        if (loading_.count(placementId)) {
            // There is one slot, so a later show() of another loading placement replaces this one.
            showWhenLoaded_ = placementId;
        } else {
            emit({Type::PlayFailed, placementId, "no video ready"});
        }
        return;
    }
    startPlaying(placementId);
}

void SimulatedRewardedVideo::startPlaying(const std::string& placementId) {
    ready_.erase(placementId);  // a video plays once; the next needs another load
    if (options_.failPlays) {
        emit({Type::PlayFailed, placementId, "simulated play failure"});
        return;
    }
    playing_ = true;
    ended_ = false;
    playingId_ = placementId;
    playStart_ = now();
    emit({Type::PlayStart, placementId, ""});
    if (overlay_) {
        overlay_->open(*this, placementId);
        overlay_->update(remainingSeconds());
    }
}

double SimulatedRewardedVideo::remainingSeconds() const {
    if (!playing_ || ended_) return 0.0;
    return std::max(0.0, options_.playSeconds - (now() - playStart_));
}

void SimulatedRewardedVideo::poll() {
    double t = now();
    for (auto it = loading_.begin(); it != loading_.end();) {
        if (t + kEpsilon < it->second) {
            ++it;
            continue;
        }
        // Copied because erasing the entry destroys the key, and the id is still needed for the
        // events below.
        std::string id = it->first;
        it = loading_.erase(it);
        if (options_.failLoads) {
            emit({Type::LoadFailed, id, "simulated load failure"});
            if (showWhenLoaded_ == id) showWhenLoaded_.clear();
            continue;
        }
        ready_.insert(id);
        emit({Type::Loaded, id, ""});
        if (showWhenLoaded_ == id) {
            showWhenLoaded_.clear();
            if (!playing_) startPlaying(id);
        }
    }
    if (!playing_) return;
    // ended_ makes the reward a one-time event, since playing_ stays true while an overlay keeps
    // the finished video open.
    if (!ended_ && t - playStart_ + kEpsilon >= options_.playSeconds) {
        ended_ = true;
        emit({Type::PlayEnd, playingId_, ""});
        emit({Type::Reward, playingId_, ""});
        if (!overlay_) {
            close();
            return;
        }
    }
    if (overlay_) overlay_->update(remainingSeconds());
}

void SimulatedRewardedVideo::close() {
    if (!playing_) return;
    playing_ = false;
    // playing_ is already false here, so a close() made from a Closed handler returns at once; the
    // id is kept locally for the event.
    std::string id = std::exchange(playingId_, std::string());
    emit({Type::Closed, id, ""});
    if (overlay_) overlay_->close();
}

void SimulatedRewardedVideo::click() {
    if (playing_) emit({Type::Clicked, playingId_, ""});
}

void SimulatedRewardedVideo::setOverlay(std::shared_ptr<RewardedVideoOverlay> overlay) {
    if (playing_ && overlay_) overlay_->close();
    overlay_ = std::move(overlay);
    if (playing_ && overlay_) overlay_->open(*this, playingId_);
}

RewardedVideoExtras SimulatedRewardedVideo::lastExtras(const std::string& placementId) const {
    auto it = extras_.find(placementId);
    return it == extras_.end() ? RewardedVideoExtras{} : it->second;
}

}  // namespace sd
