#include "engine/platform/detail/HttpPacing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/detail/HttpAsyncState.h"

namespace sd::detail {

namespace {

using Wall = std::chrono::steady_clock;

struct Held {
    std::shared_ptr<HttpAsyncState> state;
    long due = 0;           // the beginFrame() that hands its answer over
    Wall::time_point giveUpAt;  // when its own time-out has surely passed
    double timeoutSeconds = 0;
    std::optional<HttpResult> result;  // under the pacer's mutex
};

struct Pacer {
    std::mutex mutex;
    std::condition_variable arrived;
    // In the order the requests started. Only the main thread adds or removes entries; a
    // worker only fills in a result.
    std::vector<Held> held;
    std::atomic<int> frames{0};
    std::atomic<long> frame{0};  // beginFrame() calls so far
    bool any = false;            // main thread: `held` is not empty
};

Pacer& pacer() {
    static Pacer p;
    return p;
}

// The frame has come and the request's time-out has passed without an answer: the game hears
// of the time-out at this frame, as planned, and the transfer is stopped (whatever it still
// brings is dropped: the request has been answered).
void timedOut(const std::shared_ptr<HttpAsyncState>& state, double timeoutSeconds) {
    Log::write("HTTP 请求超时：", timeoutSeconds, " 秒内没有回答");
    deliverOnMainThread(state, httpFailure("timed out (no answer within " +
                                           std::to_string(static_cast<int>(timeoutSeconds)) +
                                           " s)"));
    std::function<void()> stop;
    std::lock_guard lock(state->mutex);
    stop.swap(state->abort);
    if (stop) stop();
}

}  // namespace

void HttpPacing::setFrames(int frames) {
    Pacer& p = pacer();
    p.frames = frames > 0 ? frames : 0;
    if (p.frames > 0) return;
    // Off: what has come goes to the queue now; what has not will go there when it comes.
    std::vector<Held> ready;
    {
        std::lock_guard lock(p.mutex);
        for (Held& h : p.held)
            if (h.result) ready.push_back(std::move(h));
        p.held.clear();
        p.any = false;
    }
    for (Held& h : ready) deliverOnMainThread(h.state, std::move(*h.result));
}

int HttpPacing::frames() { return pacer().frames; }

void HttpPacing::admit(const std::shared_ptr<HttpAsyncState>& state, double timeoutSeconds) {
    Pacer& p = pacer();
    const int frames = p.frames;
    if (frames <= 0) return;
    // The desktop client gives connecting, sending and reading the time-out each.
    const double t = timeoutSeconds > 0 ? timeoutSeconds : 10.0;
    Held h;
    h.state = state;
    h.due = p.frame + frames;
    h.timeoutSeconds = t;
    h.giveUpAt = Wall::now() + std::chrono::duration_cast<Wall::duration>(
                                   std::chrono::duration<double>(3 * t + 1));
    std::lock_guard lock(p.mutex);
    p.held.push_back(std::move(h));
    p.any = true;
}

bool HttpPacing::arrive(const HttpAsyncState* state, HttpResult& result) {
    Pacer& p = pacer();
    std::lock_guard lock(p.mutex);
    for (Held& h : p.held) {
        if (h.state.get() != state) continue;
        h.result = std::move(result);
        p.arrived.notify_all();
        return true;
    }
    return false;
}

void HttpPacing::beginFrame() {
    Pacer& p = pacer();
    const long now = ++p.frame;
    if (!p.any) return;
    std::vector<Held> due;
    {
        std::unique_lock lock(p.mutex);
        for (auto it = p.held.begin(); it != p.held.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            // Entries stay where they are while the lock is let go to wait: only this thread
            // adds or removes them.
            Held& h = *it;
            p.arrived.wait_until(lock, h.giveUpAt,
                                 [&h] { return h.result.has_value() || h.state->isCancelled(); });
            due.push_back(std::move(h));
            it = p.held.erase(it);
        }
        p.any = !p.held.empty();
    }
    for (Held& h : due) {
        if (h.result)
            deliverOnMainThread(h.state, std::move(*h.result));
        else if (!h.state->isCancelled())
            timedOut(h.state, h.timeoutSeconds);
    }
}

void HttpPacing::clear() {
    Pacer& p = pacer();
    std::vector<Held> dropped;  // released outside the lock
    std::lock_guard lock(p.mutex);
    dropped.swap(p.held);
    p.any = false;
}

}  // namespace sd::detail
