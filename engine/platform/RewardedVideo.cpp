/*
 * Delivers provider events to listeners on the main thread and holds the one installed provider.
 * emit posts an event to MainThread; at the drain, the posted function takes a snapshot of the
 * listeners and calls those still subscribed. Subscriptions and queued events hold the listener
 * list only weakly, so either may outlive the provider. provider() builds the simulated one on
 * demand, with an overlay from the factory if one is set.
 */
#include "engine/platform/RewardedVideo.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/SimulatedRewardedVideo.h"

namespace sd {

// Entries are shared pointers so that a handler which drops its own subscription stays alive until
// its call returns.
struct RewardedVideo::Listeners {
    struct Entry {
        int id;
        std::function<void(const RewardedVideoEvent&)> handler;
    };
    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
    int nextId = 1;
};

const char* RewardedVideoEvent::name(Type type) {
    switch (type) {
        case Type::Loaded:
            return "loaded";
        case Type::LoadFailed:
            return "load failed";
        case Type::PlayStart:
            return "play start";
        case Type::PlayEnd:
            return "play end";
        case Type::PlayFailed:
            return "play failed";
        case Type::Clicked:
            return "clicked";
        case Type::Closed:
            return "closed";
        case Type::Reward:
            return "reward";
    }
    return "?";
}

RewardedVideo::RewardedVideo() : listeners_(std::make_shared<Listeners>()) {}

RewardedVideo::~RewardedVideo() = default;

Subscription RewardedVideo::listen(std::function<void(const RewardedVideoEvent&)> handler) {
    int id = 0;
    {
        std::lock_guard lock(listeners_->mutex);
        id = listeners_->nextId++;
        listeners_->entries.push_back(
            std::make_shared<Listeners::Entry>(Listeners::Entry{id, std::move(handler)}));
    }
    std::weak_ptr<Listeners> weak = listeners_;
    return Subscription([weak, id] {
        if (auto l = weak.lock()) {
            // Declared before the lock and therefore destroyed after the unlock, so a destructor
            // of something the handler captured does not run with the mutex held.
            std::shared_ptr<Listeners::Entry> dropped;
            std::lock_guard lock(l->mutex);
            for (auto it = l->entries.begin(); it != l->entries.end(); ++it) {
                if ((*it)->id == id) {
                    dropped = *it;
                    l->entries.erase(it);
                    break;
                }
            }
        }
    });
}

void RewardedVideo::emit(RewardedVideoEvent event) {
    if (debugLog_) {
        Log::write("激励视频：", RewardedVideoEvent::name(event.type), " ", event.placementId,
                   event.error.empty() ? "" : " ", event.error);
    }
    std::weak_ptr<Listeners> weak = listeners_;
    MainThread::post([weak, event = std::move(event)] {
        auto l = weak.lock();
        // The provider was destroyed between emit and the drain, so its event is dropped.
        if (!l) return;
        std::vector<std::shared_ptr<Listeners::Entry>> snapshot;
        {
            std::lock_guard lock(l->mutex);
            // Taken at delivery, so a listener added after emit but before the drain still gets
            // the event; one added by a handler during this delivery does not.
            snapshot = l->entries;
        }
        for (const auto& entry : snapshot) {
            bool still = false;
            {
                std::lock_guard lock(l->mutex);
                for (const auto& e : l->entries) still = still || e == entry;
            }
            if (still && entry->handler) entry->handler(event);  // one handler may drop another
        }
    });
}

namespace {

std::function<std::shared_ptr<RewardedVideoOverlay>()>& overlayFactory() {
    static std::function<std::shared_ptr<RewardedVideoOverlay>()> f;
    return f;
}

std::unique_ptr<RewardedVideo>& installed() {
    (void)MainThread::pending();  // the main-thread queue must outlive the provider
    static std::unique_ptr<RewardedVideo> p;
    return p;
}

}  // namespace

RewardedVideo& RewardedVideo::provider() {
    auto& p = installed();
    if (!p) {
        // The built-in provider shows its countdown panel in whatever scene is running.
        auto simulated = std::make_unique<SimulatedRewardedVideo>();
        if (overlayFactory()) simulated->setOverlay(overlayFactory()());
        p = std::move(simulated);
    }
    return *p;
}

void RewardedVideo::setDefaultOverlayFactory(
    std::function<std::shared_ptr<RewardedVideoOverlay>()> factory) {
    overlayFactory() = std::move(factory);
    // Goes through installed() rather than provider(), so setting a factory does not create a
    // provider. The cast gives null when none is installed or when it is of another kind.
    if (auto* simulated = dynamic_cast<SimulatedRewardedVideo*>(installed().get());
        simulated && !simulated->overlay() && overlayFactory())
        simulated->setOverlay(overlayFactory()());
}

// Destroys the previous provider, so references from provider() end with it, and its listeners do
// not carry over to the new one. Installing null makes the next provider() call build the default
// again.
void RewardedVideo::install(std::unique_ptr<RewardedVideo> provider) {
    installed() = std::move(provider);
}

}  // namespace sd
