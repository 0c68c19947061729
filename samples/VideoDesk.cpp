/*
 * Sits between the user and whichever provider is installed. Requests go out through load() and
 * play(); results come back as events, and heard() turns them into counts, coins, the loading flag
 * and log lines. onEnable starts listening and saves the simulated provider's options, onDisable
 * undoes both, so the failure switches last no longer than the desk.
 */
#include "samples/VideoDesk.h"

#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Time.h"
#include "samples/SampleKit.h"

namespace sd::samples {

namespace {

using Type = RewardedVideoEvent::Type;

// How the log shows each event (colour, words).
const char* describe(Type t) {
    switch (t) {
        case Type::Loaded:
            return "<color=#3de0ff>加载完成</color>";
        case Type::LoadFailed:
            return "<color=#ff3dbb>加载失败</color>";
        case Type::PlayStart:
            return "<color=#3de0ff>开始播放</color>";
        case Type::PlayEnd:
            return "<color=#3de0ff>播放结束</color>";
        case Type::PlayFailed:
            return "<color=#ff3dbb>播放失败</color>";
        case Type::Clicked:
            return "<color=#a45cff>点击了广告</color>";
        case Type::Closed:
            return "<color=#7fa8c8>已关闭</color>";
        case Type::Reward:
            return "<color=#33ff66>获得奖励 +50 金币</color>";
    }
    return "?";
}

}  // namespace

SimulatedRewardedVideo* VideoDesk::simulated() const {
    return dynamic_cast<SimulatedRewardedVideo*>(&RewardedVideo::provider());
}

void VideoDesk::onEnable() {
    auto& ads = RewardedVideo::provider();
    const Settings& s = Settings::current();
    if (placement.empty()) placement = s.adPlacementHome;
    // Only the simulated provider is initialised here, and only if it has not been yet; another
    // provider is used as it is found.
    if (auto* sim = simulated(); sim && !sim->initialised()) ads.initialise(s.adAppId, s.adAppKey);
    if (auto* sim = simulated()) {
        saved_ = sim->options();
        haveSaved_ = true;
    }
    sub_ = ads.listen([this](const RewardedVideoEvent& e) { heard(e); });
}

void VideoDesk::onDisable() {
    sub_.reset();
    if (auto* sim = simulated(); sim && haveSaved_) sim->options() = saved_;
    haveSaved_ = false;
}

void VideoDesk::load() {
    note("请求加载 " + placement);
    // Set before the provider is called, so a result that arrives during the call can still clear
    // it.
    loading_ = true;
    RewardedVideo::provider().load(placement, {{"Scenario", "sample-video"}});
}

void VideoDesk::play() {
    auto& ads = RewardedVideo::provider();
    // Does not wait for the load: show() follows at once even when loading has only begun. The
    // loading_ test keeps a second press from asking for another load.
    if (!ads.isReady(placement) && !loading_) load();
    note("请求播放");
    ads.show(placement);
}

void VideoDesk::toggleFailLoads() {
    if (auto* sim = simulated()) sim->options().failLoads = !sim->options().failLoads;
}

void VideoDesk::toggleFailPlays() {
    if (auto* sim = simulated()) sim->options().failPlays = !sim->options().failPlays;
}

int VideoDesk::eventCount(RewardedVideoEvent::Type type) const {
    return counts_[static_cast<int>(type)];
}

std::string VideoDesk::status() const {
    auto* sim = simulated();
    if (sim && sim->playing()) return "<color=#ffb02e>播放中</color>";
    if (RewardedVideo::provider().isReady(placement)) return "<color=#33ff66>已就绪</color>";
    if (loading_) return "加载中…";
    return "未加载";
}

void VideoDesk::heard(const RewardedVideoEvent& e) {
    // The type is the index, so each enum value must stay below the 8 slots of counts_; describe()
    // names eight types, so a ninth needs a bigger array.
    ++counts_[static_cast<int>(e.type)];
    if (e.type == Type::Loaded || e.type == Type::LoadFailed) loading_ = false;
    if (e.type == Type::Reward) coins += 50;
    std::string line = describe(e.type);
    if (!e.error.empty()) line += "<color=#56708a>（" + e.error + "）</color>";
    note(line);
}

void VideoDesk::note(const std::string& line) {
    // New lines go in front and the oldest fall off the back: with maxLines at 13, the 14th line
    // pushes out the first.
    log_.push_front(format("<color=#56708a>%6.2f s</color>  ", Time::unscaledTimeAsDouble()) +
                    line);
    while (static_cast<int>(log_.size()) > maxLines) log_.pop_back();
}

void VideoDesk::update() {
    if (Input::getKeyDown(Key::L)) load();
    if (Input::getKeyDown(Key::V)) play();
    if (Input::getKeyDown(Key::F)) toggleFailLoads();
    if (Input::getKeyDown(Key::P)) toggleFailPlays();
}

}  // namespace sd::samples
