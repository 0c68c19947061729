#include "engine/platform/HttpClient.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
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

// Every worker thread of the client: asynchronous GETs and background jobs. Each thread is
// joined, never detached. A detached thread may still be running its last instructions (its
// captures' destructors, the C library's per-thread clean-up) while the process exits and
// destroys the statics it uses; a joined one is over for good. Threads whose work has ended are
// joined when the next one starts, so they never pile up.
struct Workers {
    struct Thread {
        std::thread thread;
        bool ended = false;  // set by the thread itself as its last step, under `mutex`
    };

    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
    std::list<Thread> threads;
    std::vector<std::weak_ptr<State>> live;  // asynchronous requests, for cancelling

    // What the workers use must outlive this object, so it is made first: statics are destroyed
    // in the reverse order of their construction, and this destructor joins whatever is still
    // running (a process ending without shutdown()).
    Workers() {
        (void)MainThread::pending();     // the main-thread queue results are posted to
        Log::removeSink(0);              // the log (ids start at 1: this only creates it)
        OPENSSL_init_ssl(0, nullptr);    // OpenSSL, whose clean-up runs at exit
        httplib::Client warm("http://127.0.0.1");  // the HTTP library's own statics
    }
    ~Workers() { shutdown(); }

    void start(std::function<void()> job) {
        std::list<Thread> done;
        {
            std::lock_guard lock(mutex);
            for (auto it = threads.begin(); it != threads.end();) {
                auto next = std::next(it);
                if (it->ended) done.splice(done.end(), threads, it);
                it = next;
            }
            Thread& t = threads.emplace_back();
            ++running;
            t.thread = std::thread([this, &t, job = std::move(job)]() mutable {
                try {
                    job();
                } catch (const std::exception& e) {
                    MainThread::post(
                        [what = std::string(e.what())] { Log::write("后台任务出错：", what); });
                } catch (...) {
                    MainThread::post([] { Log::write("后台任务出错"); });
                }
                job = nullptr;  // its captures go while the thread is still counted
                std::lock_guard lock(mutex);
                t.ended = true;
                --running;
                finished.notify_all();
            });
        }
        for (auto& t : done) t.thread.join();  // they have ended their work: this is quick
    }

    // Cancels the asynchronous requests, then joins every thread (also one started by a job
    // while this waits).
    void shutdown() {
        for (;;) {
            std::vector<std::shared_ptr<State>> requests;
            std::list<Thread> all;
            {
                std::lock_guard lock(mutex);
                for (auto& w : live)
                    if (auto s = w.lock()) requests.push_back(std::move(s));
                live.clear();
                all.splice(all.end(), threads);
            }
            if (all.empty()) return;
            for (auto& s : requests) s->cancel();
            requests.clear();
            for (auto& t : all) t.thread.join();
        }
    }

    bool waitIdle(double seconds) {
        std::unique_lock lock(mutex);
        return finished.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [this] { return running == 0; });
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

// A request cancelled (or a server hanging up) while it is being sent fails its write with
// EPIPE, and the kernel also raises SIGPIPE, which ends a process that has not chosen otherwise:
// the game would vanish when the home screen drops a fetch. For the time of one request SIGPIPE
// is blocked on the calling thread; one it raised is taken off before the mask is restored.
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
    }
    ~SigpipeBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

private:
    sigset_t pipe_;
    sigset_t saved_;
    bool wasPending_ = false;
};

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

    SigpipeBlock noSigpipe;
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
    }
    w.start([state, url = std::move(url), options = std::move(options)] {
        HttpResult r = perform(false, url, {}, options, state.get());
        if (state->isCancelled()) return;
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
    });
    return HttpRequest(std::move(state));
}

void HttpClient::inBackground(std::function<void()> job) {
    if (job) workers().start(std::move(job));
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

bool HttpClient::waitIdle(double seconds) { return workers().waitIdle(seconds); }

}  // namespace sd
