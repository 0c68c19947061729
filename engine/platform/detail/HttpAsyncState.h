#pragma once
// What an asynchronous request shares with its HttpRequest handle, on every platform: the
// callback, the cancellation, and the result once it has been delivered on the main thread.
// The platform's client starts the transfer and, while it runs, sets `abort` to a way of
// stopping it (a desktop worker's socket client, the page's XMLHttpRequest).
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/platform/HttpClient.h"

namespace sd::detail {

struct HttpAsyncState {
    std::mutex mutex;
    bool cancelled = false;
    std::function<void(const HttpResult&)> onDone;
    std::function<void()> abort;  // under `mutex`; cleared when the transfer ends
    // Main thread only:
    bool delivered = false;
    bool detached = false;
    std::optional<HttpResult> result;

    /// Drops the callback and stops the transfer if one is running. Any thread.
    void cancel();
    bool isCancelled();
    /// Forgets the transfer's abort (it has ended). Any thread.
    void transferEnded();
};

/// Hands `result` to the main thread: at the next MainThread::drain() the callback gets it,
/// unless the request was cancelled by then (or was answered already). A request held by
/// HttpPacing keeps it until its frame. Any thread.
void deliverOnMainThread(std::shared_ptr<HttpAsyncState> state, HttpResult result);

/// The result of an answer with `status` and `body`: ok for 2xx, else "HTTP <status>".
HttpResult httpAnswer(int status, std::string body);
/// The result of a request that got no answer: status 0 and `error` ("timed out", ...).
HttpResult httpFailure(std::string error);
/// The failure for an address that is not http(s)://host...
HttpResult badAddress(const std::string& url);

}  // namespace sd::detail
