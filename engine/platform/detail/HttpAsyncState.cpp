#include "engine/platform/detail/HttpAsyncState.h"

#include <string>
#include <utility>

#include "engine/platform/MainThread.h"
#include "engine/platform/detail/HttpPacing.h"

namespace sd::detail {

void HttpAsyncState::cancel() {
    std::function<void(const HttpResult&)> dropped;  // destroyed after the lock is let go
    std::function<void()> stop;
    {
        std::lock_guard lock(mutex);
        cancelled = true;
        dropped.swap(onDone);
        stop.swap(abort);
        // The transfer is stopped under the lock so a worker cannot end it and free what the
        // abort reaches meanwhile (transferEnded waits for the lock).
        if (stop) stop();
    }
}

bool HttpAsyncState::isCancelled() {
    std::lock_guard lock(mutex);
    return cancelled;
}

void HttpAsyncState::transferEnded() {
    std::function<void()> gone;
    std::lock_guard lock(mutex);
    gone.swap(abort);
}

void deliverOnMainThread(std::shared_ptr<HttpAsyncState> state, HttpResult result) {
    if (HttpPacing::arrive(state.get(), result)) return;  // held until its frame
    if (state->isCancelled()) return;
    MainThread::post([state = std::move(state), r = std::move(result)]() mutable {
        // A request is answered once: a transfer that ends after its time-out was handed over
        // brings nothing more.
        if (state->delivered) return;
        std::function<void(const HttpResult&)> cb;
        {
            std::lock_guard lock(state->mutex);
            if (state->cancelled) return;
            cb.swap(state->onDone);
        }
        state->result = std::move(r);
        state->delivered = true;
        if (cb) cb(*state->result);
    });
}

HttpResult httpAnswer(int status, std::string body) {
    HttpResult r;
    r.status = status;
    r.body = std::move(body);
    r.ok = status >= 200 && status < 300;
    if (!r.ok) r.error = "HTTP " + std::to_string(status);
    return r;
}

HttpResult httpFailure(std::string error) {
    HttpResult r;
    r.error = error.empty() ? std::string("connection failed") : std::move(error);
    return r;
}

HttpResult badAddress(const std::string& url) {
    return httpFailure("bad address \"" + url + "\" (expected http:// or https://)");
}

}  // namespace sd::detail
