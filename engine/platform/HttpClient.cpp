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
#include "engine/platform/MainThread.h"
#include "engine/platform/detail/HttpAddress.h"
#include "engine/platform/detail/HttpAsyncState.h"
#include "engine/platform/detail/HttpPacing.h"

namespace sd {

namespace {

using State = detail::HttpAsyncState;

// Every worker thread of the client: asynchronous requests and background jobs. Each thread is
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

// Runs one request; `state` (may be null) learns how to stop it so it can be cancelled.
HttpResult perform(bool post, const std::string& url, const std::string& body,
                   const HttpOptions& options, State* state) {
    auto address = detail::parseHttpAddress(url);
    if (!address) return detail::badAddress(url);
    httplib::Client cli(address->schemeHostPort);
    if (!cli.is_valid()) return detail::httpFailure("bad address \"" + url + "\"");
    applyTimeout(cli, options.timeoutSeconds);
    cli.set_url_encode(false);  // already encoded by parseHttpAddress and the caller
    cli.set_keep_alive(false);
    httplib::Headers headers;
    for (const auto& [k, v] : options.headers) headers.emplace(k, v);

    SigpipeBlock noSigpipe;
    if (state) {
        std::lock_guard lock(state->mutex);
        if (state->cancelled) return detail::httpFailure("cancelled");
        state->abort = [&cli] { cli.stop(); };
    }
    httplib::Result res =
        post ? cli.Post(address->target, headers, body, "application/x-www-form-urlencoded")
             : cli.Get(address->target, headers);
    if (state) state->transferEnded();
    if (!res) return detail::httpFailure(describe(res.error()));
    return detail::httpAnswer(res->status, res->body);
}

}  // namespace

// A request on a worker thread, its result delivered on the main thread.
HttpRequest HttpClient::startAsync(bool post, std::string url, std::string body,
                                   std::function<void(const HttpResult&)> onDone,
                                   HttpOptions options) {
    auto state = std::make_shared<State>();
    state->onDone = std::move(onDone);
    Workers& w = workers();
    {
        std::lock_guard lock(w.mutex);
        std::erase_if(w.live, [](const std::weak_ptr<State>& s) { return s.expired(); });
        w.live.push_back(state);
    }
    detail::HttpPacing::admit(state, options.timeoutSeconds);  // before its answer can come
    w.start([state, post, url = std::move(url), body = std::move(body),
             options = std::move(options)] {
        detail::deliverOnMainThread(state, perform(post, url, body, options, state.get()));
    });
    return HttpRequest(std::move(state));
}

// --- HttpClient

HttpResult HttpClient::get(const std::string& url, const HttpOptions& options) {
    return perform(false, url, {}, options, nullptr);
}

HttpResult HttpClient::postForm(const std::string& url, const FormFields& fields,
                                const HttpOptions& options) {
    return perform(true, url, formEncode(fields), options, nullptr);
}

void HttpClient::inBackground(std::function<void()> job) {
    if (job) workers().start(std::move(job));
}

void HttpClient::shutdown() {
    workers().shutdown();
    detail::HttpPacing::clear();
}

int HttpClient::runningWorkers() {
    Workers& w = workers();
    std::lock_guard lock(w.mutex);
    return w.running;
}

bool HttpClient::waitIdle(double seconds) { return workers().waitIdle(seconds); }

}  // namespace sd
