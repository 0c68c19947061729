// The parts of the HTTP client that are the same on every platform: the request handle, the
// asynchronous entry points and the form encoding. The transfers themselves are the desktop's (HttpClient.cpp: sockets on
// worker threads) or the browser's (web/HttpClientWeb.cpp: the page's XMLHttpRequest).
#include "engine/core/TextEscape.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpTape.h"
#include "engine/platform/detail/HttpAsyncState.h"
#include "engine/platform/detail/HttpPacing.h"

namespace sd {

HttpRequest::~HttpRequest() {
    // Moving from a handle or detaching it empties state_, so only a handle that still owns its
    // request cancels it here.
    if (state_ && !state_->detached) state_->cancel();
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    // Assigning a handle to itself must leave its request running. Otherwise the request held so
    // far is cancelled first, since this handle could no longer stop it.
    if (this != &other) {
        if (state_ && !state_->detached) state_->cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void HttpRequest::cancel() {
    if (state_) state_->cancel();
}

void HttpRequest::detach() {
    // The flag stays in the shared state after this handle has let go of it.
    if (state_) state_->detached = true;
    state_.reset();
}

bool HttpRequest::pending() const {
    return state_ && !state_->delivered && !state_->isCancelled();
}

bool HttpRequest::done() const { return state_ && state_->delivered; }

const HttpResult* HttpRequest::result() const {
    // The pointer leads into the shared state, so copy the result if it must outlast the handle.
    return state_ && state_->result ? &*state_->result : nullptr;
}

HttpRequest HttpClient::getAsync(std::string url, std::function<void(const HttpResult&)> onDone,
                                 HttpOptions options) {
    // The tape is asked while url and onDone are still whole. Replaying, it takes onDone and
    // returns a waiting handle; recording, it wraps onDone in place and returns nothing, so the
    // request goes out with the wrapper.
    if (auto taped = HttpTape::start(false, url, onDone)) return std::move(*taped);
    return startAsync(false, std::move(url), {}, std::move(onDone), std::move(options));
}

HttpRequest HttpClient::postFormAsync(std::string url, const FormFields& fields,
                                      std::function<void(const HttpResult&)> onDone,
                                      HttpOptions options) {
    if (auto taped = HttpTape::start(true, url, onDone)) return std::move(*taped);
    return startAsync(true, std::move(url), formEncode(fields), std::move(onDone),
                      std::move(options));
}

void HttpClient::setAnswerFrames(int frames) { detail::HttpPacing::setFrames(frames); }

int HttpClient::answerFrames() { return detail::HttpPacing::frames(); }

void HttpClient::beginFrame() { detail::HttpPacing::beginFrame(); }

std::string HttpClient::percentEncode(std::string_view text) { return escape::percentEncode(text); }

std::string HttpClient::formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        // Each field writes an '=', so out is empty only before the first one: {"a","1 2"} and
        // {"b",""} give "a=1%202&b=".
        if (!out.empty()) out += '&';
        out += percentEncode(k);
        out += '=';
        out += percentEncode(v);
    }
    return out;
}

}  // namespace sd
