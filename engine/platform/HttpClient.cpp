#include "engine/platform/HttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/TextEscape.h"
#include "engine/platform/MainThread.h"

namespace sd {

namespace detail {

struct HttpAsyncState {
    std::mutex mutex;
    bool cancelled = false;
    httplib::Client* client = nullptr;  // the worker's client while it runs (for cancel)
    std::function<void(const HttpResult&)> onDone;
    // Main thread only:
    bool delivered = false;
    bool detached = false;
    std::optional<HttpResult> result;

    void cancel() {
        std::function<void(const HttpResult&)> dropped;
        std::lock_guard lock(mutex);
        cancelled = true;
        if (client) client->stop();
        dropped.swap(onDone);
    }
    bool isCancelled() {
        std::lock_guard lock(mutex);
        return cancelled;
    }
};

}  // namespace detail

namespace {

using State = detail::HttpAsyncState;

// Keeps count of the worker threads so that shutdown (and process exit) can wait for them.
struct Workers {
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
    std::vector<std::weak_ptr<State>> live;

    Workers() { (void)MainThread::pending(); }  // the main-thread queue must outlive us
    ~Workers() { shutdown(); }

    void shutdown() {
        std::unique_lock lock(mutex);
        for (auto& w : live)
            if (auto s = w.lock()) s->cancel();
        finished.wait(lock, [this] { return running == 0; });
        live.clear();
    }
};

Workers& workers() {
    static Workers w;
    return w;
}

struct Target {
    std::string schemeHostPort;
    std::string path;
};

bool needsEscape(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    return std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string escapeLeftovers(std::string_view path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (needsEscape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<Target> splitUrl(const std::string& url) {
    auto sep = url.find("://");
    if (sep == std::string::npos) return std::nullopt;
    std::string scheme = url.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    std::size_t hostStart = sep + 3;
    std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(
        hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (authority.empty() || authority.front() == ':' ||
        authority.find_first_of(" @") != std::string::npos)
        return std::nullopt;
    std::string rest = hostEnd == std::string::npos ? "" : url.substr(hostEnd);
    if (auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    if (rest.empty() || rest.front() == '?') rest = "/" + rest;
    return Target{scheme + "://" + authority, escapeLeftovers(rest)};
}

std::string describe(httplib::Error e) {
    switch (e) {
        case httplib::Error::Connection:
            return "connection failed";
        case httplib::Error::ConnectionTimeout:
            return "timed out while connecting";
        case httplib::Error::Read:
            return "timed out or closed while reading the answer";
        case httplib::Error::Write:
            return "timed out or closed while sending the request";
        case httplib::Error::Canceled:
            return "cancelled";
        default:
            return "request failed (" + httplib::to_string(e) + ")";
    }
}

void applyTimeout(httplib::Client& cli, double seconds) {
    if (!(seconds > 0)) seconds = 10.0;
    auto sec = static_cast<time_t>(std::floor(seconds));
    auto usec = static_cast<time_t>((seconds - static_cast<double>(sec)) * 1e6);
    cli.set_connection_timeout(sec, usec);
    cli.set_read_timeout(sec, usec);
    cli.set_write_timeout(sec, usec);
}

// Runs one request; `state` (may be null) learns the live client so it can be cancelled.
HttpResult perform(bool post, const std::string& url, const std::string& body,
                   const HttpOptions& options, State* state) {
    HttpResult out;
    auto target = splitUrl(url);
    if (!target) {
        out.error = "bad address \"" + url + "\" (expected http:// or https://)";
        return out;
    }
    httplib::Client cli(target->schemeHostPort);
    if (!cli.is_valid()) {
        out.error = "bad address \"" + url + "\"";
        return out;
    }
    applyTimeout(cli, options.timeoutSeconds);
    cli.set_url_encode(false);  // already encoded by splitUrl and the caller
    cli.set_keep_alive(false);
    httplib::Headers headers;
    for (const auto& [k, v] : options.headers) headers.emplace(k, v);

    if (state) {
        std::lock_guard lock(state->mutex);
        if (state->cancelled) {
            out.error = "cancelled";
            return out;
        }
        state->client = &cli;
    }
    httplib::Result res =
        post ? cli.Post(target->path, headers, body, "application/x-www-form-urlencoded")
             : cli.Get(target->path, headers);
    if (state) {
        std::lock_guard lock(state->mutex);
        state->client = nullptr;
    }
    if (!res) {
        out.error = describe(res.error());
        return out;
    }
    out.status = res->status;
    out.body = res->body;
    out.ok = res->status >= 200 && res->status < 300;
    if (!out.ok) out.error = "HTTP " + std::to_string(res->status);
    return out;
}

}  // namespace

// --- HttpRequest

HttpRequest::~HttpRequest() {
    if (state_ && !state_->detached) state_->cancel();
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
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
    if (state_) state_->detached = true;
    state_.reset();
}

bool HttpRequest::pending() const {
    return state_ && !state_->delivered && !state_->isCancelled();
}

bool HttpRequest::done() const {
    return state_ && state_->delivered;
}

const HttpResult* HttpRequest::result() const {
    return state_ && state_->result ? &*state_->result : nullptr;
}

// --- HttpClient

HttpResult HttpClient::get(const std::string& url, const HttpOptions& options) {
    return perform(false, url, {}, options, nullptr);
}

HttpResult HttpClient::postForm(const std::string& url, const FormFields& fields,
                                const HttpOptions& options) {
    return perform(true, url, formEncode(fields), options, nullptr);
}

HttpRequest HttpClient::getAsync(std::string url, std::function<void(const HttpResult&)> onDone,
                                 HttpOptions options) {
    auto state = std::make_shared<State>();
    state->onDone = std::move(onDone);
    Workers& w = workers();
    {
        std::lock_guard lock(w.mutex);
        std::erase_if(w.live, [](const std::weak_ptr<State>& s) { return s.expired(); });
        w.live.push_back(state);
        ++w.running;
    }
    std::thread([state, url = std::move(url), options = std::move(options)] {
        HttpResult r = perform(false, url, {}, options, state.get());
        if (!state->isCancelled()) {
            MainThread::post([state, r = std::move(r)]() mutable {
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
        Workers& ws = workers();
        std::lock_guard lock(ws.mutex);
        --ws.running;
        ws.finished.notify_all();
    }).detach();
    return HttpRequest(std::move(state));
}

std::string HttpClient::percentEncode(std::string_view text) { return escape::percentEncode(text); }

std::string HttpClient::formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncode(k);
        out += '=';
        out += percentEncode(v);
    }
    return out;
}

void HttpClient::shutdown() {
    workers().shutdown();
}

int HttpClient::runningWorkers() {
    Workers& w = workers();
    std::lock_guard lock(w.mutex);
    return w.running;
}

}  // namespace sd
