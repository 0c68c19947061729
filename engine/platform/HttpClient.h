#pragma once
// Plain HTTP(S) requests for the leaderboard.
//
//   request_ = HttpClient::getAsync(url, [this](const HttpResult& r) { ... });
//   request_ = HttpClient::postFormAsync(base + "/morvu/setname", {{"name", name}},
//                                        [this](const HttpResult& r) { ... });
//   // the transfer runs off the main thread (a worker thread on a desktop, the browser's own
//   // asynchronous request in a page); the callback runs on the main thread at the next
//   // MainThread::drain() (once per frame). Destroying or cancelling the HttpRequest handle
//   // before then drops the result, so a scene that has gone never hears back.
//
//   HttpResult r = HttpClient::postForm(base + "/morvu/setname", {{"name", name}});
//   // blocking, on the calling thread: desktop tools, servers and tests only. A browser page
//   // has no blocking requests (they would hold the page's one thread): there they fail at
//   // once with an error that says so.
//
//   HttpClient::inBackground([base, name] { HttpClient::postForm(base + "/x", {{"n", name}}); });
//   // blocking requests on a worker thread (desktop); the job holds only values and posts
//   // what it learns to MainThread.
//
// Worker threads are always joined, never left running: shutdown() at the app's exit and at the
// end of a test cancels the asynchronous requests and waits for every worker (a background
// job's blocking requests run to their time-out).
//
//   HttpClient::setAnswerFrames(30);  // headless: every answer exactly 30 frames after its
//   // request started (the frame loop calls HttpClient::beginFrame()), so runs with the same
//   // seed see the network's answers at the same frames
//
// Every request has a time-out (10 s by default): on a desktop for connecting, sending and
// reading each; in a browser for the whole request. Addresses are
// "http://host[:port]/path?query" or https. The caller percent-encodes values it puts into a
// query (percentEncode); spaces and non-ASCII bytes left in an address are encoded on the way
// out, "%" and reserved characters are sent as they are.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sd {

/// Form fields, sent in this order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    /// Seconds allowed for connecting, and again for each send and read (in a browser: for
    /// the whole request).
    double timeoutSeconds = 10.0;
    /// Extra request headers.
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResult {
    /// A response arrived and its status is 2xx.
    bool ok = false;
    /// The response status; 0 when none arrived (no connection, time-out, cancelled).
    int status = 0;
    /// The response body (also for error statuses), as sent: UTF-8 text for our server.
    std::string body;
    /// Why not ok: "HTTP 404", "connection failed (...)", "timed out", "bad address ...".
    std::string error;
};

namespace detail {
struct HttpAsyncState;
}

/// The handle of an asynchronous request. Move-only; destroying it cancels the request.
class HttpRequest {
public:
    HttpRequest() = default;
    ~HttpRequest();
    HttpRequest(HttpRequest&&) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Drops the result (the callback will not run) and aborts the transfer if it can.
    void cancel();
    /// Lets the request finish without an owner: the callback still runs.
    void detach();
    /// Started, not cancelled, result not yet delivered.
    bool pending() const;
    /// The result was delivered on the main thread.
    bool done() const;
    /// The delivered result, or nullptr before that.
    const HttpResult* result() const;

private:
    friend class HttpClient;
    friend class HttpTape;
    explicit HttpRequest(std::shared_ptr<detail::HttpAsyncState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::HttpAsyncState> state_;
};

class HttpClient {
public:
    /// Blocking GET.
    static HttpResult get(const std::string& url, const HttpOptions& options = {});
    /// Blocking POST of an application/x-www-form-urlencoded body built from `fields`.
    static HttpResult postForm(const std::string& url, const FormFields& fields,
                               const HttpOptions& options = {});
    /// GET off the main thread; `onDone` runs on the main thread at a MainThread::drain().
    static HttpRequest getAsync(std::string url, std::function<void(const HttpResult&)> onDone,
                                HttpOptions options = {});
    /// Form POST off the main thread, delivered like getAsync.
    static HttpRequest postFormAsync(std::string url, const FormFields& fields,
                                     std::function<void(const HttpResult&)> onDone,
                                     HttpOptions options = {});

    /// UTF-8 percent-encoding: letters, digits and "-._~" stay, every other byte is %XX.
    static std::string percentEncode(std::string_view text);
    /// "k=v&k2=v2" with keys and values percent-encoded, in order.
    static std::string formEncode(const FormFields& fields);

    /// Runs `job` on a worker thread (blocking requests off the main thread; in a browser the
    /// job runs at the next drain() and has no blocking requests). The job gets
    /// values, never main-thread objects, and posts its results to MainThread. An exception
    /// escaping it is logged on the main thread.
    static void inBackground(std::function<void()> job);

    /// Answers at fixed frames (headless runs, tests): every asynchronous request started from
    /// now on is answered exactly `frames` beginFrame() calls after it started. An answer that
    /// comes sooner is held; for one that has not come the frame waits, up to the request's
    /// own time-out, and then hands over a time-out. 0 (the default): each answer reaches the
    /// game at the first drain after it arrives, and no frame ever waits. Main thread; desktop
    /// only (a browser page's answers come on the thread that would wait for them).
    static void setAnswerFrames(int frames);
    static int answerFrames();
    /// The frame loop calls this as each simulated frame begins, before MainThread::drain():
    /// the answers due at this frame are posted then. Only counts while nothing is held.
    static void beginFrame();

    /// Cancels every asynchronous request and joins every worker thread (app exit, end of a
    /// test). Not from a worker.
    static void shutdown();
    /// Worker threads whose request or job has not ended.
    static int runningWorkers();
    /// Waits up to `seconds` for every worker to end its work; true if none is left.
    static bool waitIdle(double seconds);

private:
    // The platform's asynchronous GET or form POST (`body` already encoded).
    static HttpRequest startAsync(bool post, std::string url, std::string body,
                                  std::function<void(const HttpResult&)> onDone,
                                  HttpOptions options);
};

}  // namespace sd
