// The HTTP client against a loopback server started here: encoding, statuses, time-outs, and
// asynchronous results that reach the main thread only through MainThread::drain().
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThread.h"

using namespace sd;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    httplib::Server server;
    std::thread thread;
    std::string base;
    std::mutex slowMutex;
    std::condition_variable slowRelease;
    bool released = false;

    void SetUp() override {
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = "raw=" + req.body;
            for (const auto& [k, v] : req.params) out += "|" + k + "=" + v;
            out += "|type=" + req.get_header_value("Content-Type");
            res.set_content(out, "text/plain; charset=utf-8");
        });
        server.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("name=" + req.get_param_value("name") + "|target=" + req.target,
                            "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        auto slow = [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(slowMutex);
            slowRelease.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
            res.set_content("late", "text/plain");
        };
        server.Get("/slow", slow);
        server.Post("/slow", slow);
        int port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        base = "http://127.0.0.1:" + std::to_string(port);
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        MainThread::bindCurrentThread();
        MainThread::clear();
    }
    void TearDown() override {
        HttpClient::setAnswerFrames(0);
        release();
        HttpClient::shutdown();
        server.stop();
        if (thread.joinable()) thread.join();
        MainThread::clear();
    }
    // Lets every request the server holds at /slow (and every later one) have its answer.
    void release() {
        {
            std::lock_guard lock(slowMutex);
            released = true;
        }
        slowRelease.notify_all();
    }
    // Waits (bounded) until every worker thread has finished its request.
    void waitForWorkers() {
        for (int i = 0; i < 1000 && HttpClient::runningWorkers() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(HttpClient::runningWorkers(), 0);
    }
};

}  // namespace

TEST_F(HttpClientTest, FormPostArrivesIntactAndInOrder) {
    HttpResult r = HttpClient::postForm(base + "/echo", {{"name", "测试 a&b"}, {"score", "120"}});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body,
              "raw=name=%E6%B5%8B%E8%AF%95%20a%26b&score=120|name=测试 a&b|score=120"
              "|type=application/x-www-form-urlencoded");

    // Keys are encoded too, and "+" or "=" in a value survive.
    r = HttpClient::postForm(base + "/echo", {{"名 字", "1+1=2"}});
    EXPECT_NE(r.body.find("|名 字=1+1=2|"), std::string::npos) << r.body;

    EXPECT_EQ(HttpClient::formEncode({{"name", "abc"}, {"score", "120"}}), "name=abc&score=120");
    EXPECT_EQ(HttpClient::percentEncode("a-._~ /?%"), "a-._~%20%2F%3F%25");
}

TEST_F(HttpClientTest, GetSendsQueriesAsWrittenAndEncodesLeftovers) {
    HttpResult r = HttpClient::get(base + "/query?name=" + HttpClient::percentEncode("测试 a&b"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.substr(0, r.body.find('|')), "name=测试 a&b");
    // A raw space or Chinese text in the address is encoded rather than sent broken.
    r = HttpClient::get(base + "/query?name=宇航 员#fragment");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "name=宇航 员|target=/query?name=%E5%AE%87%E8%88%AA%20%E5%91%98");
}

TEST_F(HttpClientTest, FailuresAreReportedAsFailures) {
    HttpResult notFound = HttpClient::get(base + "/missing");
    EXPECT_FALSE(notFound.ok);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.body, "nope");
    EXPECT_EQ(notFound.error, "HTTP 404");

    HttpOptions quick;
    quick.timeoutSeconds = 0.2;
    HttpResult slow = HttpClient::get(base + "/slow", quick);
    EXPECT_FALSE(slow.ok);
    EXPECT_EQ(slow.status, 0);
    EXPECT_NE(slow.error.find("timed out"), std::string::npos) << slow.error;

    HttpResult post = HttpClient::postForm(base + "/slow", {{"a", "b"}}, quick);
    EXPECT_FALSE(post.ok);
    EXPECT_NE(post.error.find("timed out"), std::string::npos) << post.error;

    for (const char* bad : {"127.0.0.1:1/x", "ftp://host/x", "http:///x", "http://:80/x"}) {
        HttpResult r = HttpClient::get(bad);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_NE(r.error.find("bad address"), std::string::npos) << r.error;
    }
}

TEST_F(HttpClientTest, ConnectionRefusedIsAFailure) {
    // A port that was just free: bound, then closed, so nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd);
    HttpResult r = HttpClient::get("http://127.0.0.1:" + std::to_string(port) + "/x");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, AsyncResultsArriveOnTheMainThreadOnlyAtDrain) {
    std::vector<std::string> got;
    std::thread::id calledOn;
    HttpRequest ok = HttpClient::getAsync(base + "/query?name=a", [&](const HttpResult& r) {
        got.push_back(r.body.substr(0, r.body.find('|')));
        calledOn = std::this_thread::get_id();
    });
    HttpRequest missing = HttpClient::getAsync(
        base + "/missing", [&](const HttpResult& r) { got.push_back(r.error); });
    HttpRequest posted = HttpClient::postFormAsync(
        base + "/echo", {{"name", "测试 a&b"}, {"score", "120"}},
        [&](const HttpResult& r) { got.push_back(r.body.substr(0, r.body.find('|'))); });
    HttpOptions quick;
    quick.timeoutSeconds = 0.2;
    HttpRequest held = HttpClient::postFormAsync(
        base + "/slow", {{"a", "b"}},
        [&](const HttpResult& r) { got.push_back(r.ok ? "answered" : r.error.substr(0, 9)); }, quick);
    waitForWorkers();
    EXPECT_TRUE(got.empty());  // finished, but not delivered before the frame's drain
    EXPECT_TRUE(ok.pending());
    EXPECT_EQ(ok.result(), nullptr);

    EXPECT_EQ(MainThread::drain(), 4);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"HTTP 404", "name=a",
                                             "raw=name=%E6%B5%8B%E8%AF%95%20a%26b&score=120",
                                             "timed out"}));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(MainThread::isMainThread());
    ASSERT_TRUE(ok.done());
    EXPECT_EQ(ok.result()->status, 200);
    EXPECT_FALSE(ok.pending());
}

TEST_F(HttpClientTest, AGoneOwnerNeverHearsBack) {
    int calls = 0;
    {
        HttpRequest dropped =
            HttpClient::getAsync(base + "/query?name=a", [&](const HttpResult&) { ++calls; });
    }  // the owner (a scene's behaviour) went away with its handle
    HttpRequest cancelled =
        HttpClient::getAsync(base + "/query?name=b", [&](const HttpResult&) { ++calls; });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.pending());
    // A request in flight is aborted rather than left running until its time-out.
    HttpRequest slow = HttpClient::getAsync(base + "/slow", [&](const HttpResult&) { ++calls; });
    slow = HttpRequest();
    waitForWorkers();
    MainThread::drain();
    EXPECT_EQ(calls, 0);

    // A detached request still delivers.
    HttpClient::getAsync(base + "/query?name=c", [&](const HttpResult& r) {
        calls += r.ok;
    }).detach();
    waitForWorkers();
    MainThread::drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ShutdownJoinsEveryWorkerAndTheClientWorksOnAfterwards) {
    // A request held by the server, and a background job with blocking requests (an upload).
    HttpRequest slow = HttpClient::getAsync(base + "/slow", [](const HttpResult&) {});
    std::atomic<int> jobSteps = 0;
    HttpClient::inBackground([&jobSteps, url = base + "/query?name=job"] {
        if (HttpClient::get(url).ok) ++jobSteps;
        if (HttpClient::get(url).ok) ++jobSteps;
    });
    HttpClient::inBackground([] { throw std::runtime_error("broken job"); });
    HttpClient::shutdown();
    // Joined: the job ran to its end, nothing is left running, the held request was dropped.
    EXPECT_EQ(jobSteps, 2);
    EXPECT_EQ(HttpClient::runningWorkers(), 0);
    EXPECT_FALSE(slow.pending());

    std::optional<HttpResult> later;
    HttpRequest again =
        HttpClient::getAsync(base + "/query?name=b", [&](const HttpResult& r) { later = r; });
    ASSERT_TRUE(HttpClient::waitIdle(30));
    MainThread::drain();
    ASSERT_TRUE(later.has_value());
    EXPECT_TRUE(later->ok) << later->error;
}

// With answer frames on (a headless run), every answer reaches the game exactly so many frames
// after its request started: held when it came sooner, waited for when it is late, whether it
// is an answer, an error status or the request's own time-out.
TEST_F(HttpClientTest, WithAnswerFramesEachAnswerComesAtItsFrameNeitherSoonerNorLater) {
    HttpClient::setAnswerFrames(3);
    int frame = 0;
    std::vector<std::pair<std::string, int>> got;  // what came, at which frame
    auto note = [&](std::string what) {
        return [&got, &frame, what](const HttpResult& r) {
            got.emplace_back(r.ok ? what : what + ": " + r.error.substr(0, 9), frame);
        };
    };
    auto step = [&] {
        ++frame;
        HttpClient::beginFrame();
        MainThread::drain();
    };
    HttpOptions quick;
    quick.timeoutSeconds = 0.2;
    HttpRequest a = HttpClient::getAsync(base + "/query?name=a", note("a"));
    HttpRequest missing = HttpClient::getAsync(base + "/missing", note("missing"));
    HttpRequest slow = HttpClient::getAsync(base + "/slow", note("slow"), quick);
    waitForWorkers();  // all three are in, and none reaches the game before its frame
    step();
    HttpRequest b = HttpClient::postFormAsync(base + "/echo", {{"k", "b"}}, note("b"));
    step();
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(a.pending());
    step();
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                       {"a", 3}, {"missing: HTTP 404", 3}, {"slow: timed out", 3}}));
    // One the server answers only after its frame has begun: the frame waits for it.
    HttpRequest late = HttpClient::getAsync(base + "/slow", note("late"));
    step();
    step();
    std::thread releaser([this] { release(); });
    step();
    releaser.join();
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"a", 3},
                                                             {"missing: HTTP 404", 3},
                                                             {"slow: timed out", 3},
                                                             {"b", 4},
                                                             {"late", 6}}));
    ASSERT_TRUE(late.done());
    EXPECT_EQ(late.result()->body, "late");
}

TEST_F(HttpClientTest, HeldRequestsCancelledStaySilentAndTurningOffLetsTheRestThrough) {
    HttpClient::setAnswerFrames(2);
    int calls = 0;
    std::optional<HttpResult> quick, held;
    HttpRequest gone = HttpClient::getAsync(base + "/query?name=x", [&](const HttpResult&) { ++calls; });
    HttpRequest goneSlow = HttpClient::getAsync(base + "/slow", [&](const HttpResult&) { ++calls; });
    gone.cancel();
    goneSlow = HttpRequest();
    // Due at frame 2 with no answer coming: the frame does not wait for them.
    HttpClient::beginFrame();
    HttpClient::beginFrame();
    MainThread::drain();
    EXPECT_EQ(calls, 0);

    HttpRequest q = HttpClient::getAsync(base + "/query?name=q", [&](const HttpResult& r) { quick = r; });
    HttpRequest h = HttpClient::getAsync(base + "/slow", [&](const HttpResult& r) { held = r; });
    HttpClient::beginFrame();
    MainThread::drain();
    EXPECT_FALSE(quick.has_value());
    // Off (the run has ended): answers reach the queue as they come, with no frame counted.
    HttpClient::setAnswerFrames(0);
    EXPECT_EQ(HttpClient::answerFrames(), 0);
    for (int i = 0; i < 3000 && !quick; ++i) {
        MainThread::drain();
        if (!quick) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(quick->ok) << quick->error;
    EXPECT_FALSE(held.has_value());
    release();
    for (int i = 0; i < 3000 && !held; ++i) {
        MainThread::drain();
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->body, "late");
    EXPECT_EQ(calls, 0);
}

// A process that ends with requests still out (no shutdown first) exits cleanly: its statics
// (the HTTP library's among them) are destroyed only after every worker has been joined, and
// the requests cancelled mid-send raise no SIGPIPE.
TEST(HttpClientExit, AProcessEndingWithRequestsOutExitsCleanly) {
    for (int round = 0; round < 5; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As in the game, where no HTTP server has set SIGPIPE aside: a request cancelled
            // while it is being sent must not end the process.
            std::signal(SIGPIPE, SIG_DFL);
            // A loopback port that takes connections and never answers.
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof addr;
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                ::listen(fd, 16) != 0 ||
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
                std::_Exit(3);
            const std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
            HttpOptions brief;
            brief.timeoutSeconds = 0.3;
            for (int i = 0; i < 3; ++i) {
                HttpClient::getAsync(silent + "/a", [](const HttpResult&) {}).detach();
                HttpClient::inBackground([silent, brief] {
                    HttpResult r = HttpClient::postForm(silent + "/b", {{"k", "v"}}, brief);
                    MainThread::post([r] { (void)r; });
                });
                // And one that ends at once, so some threads are mid-exit.
                HttpClient::inBackground([] { MainThread::post([] {}); });
            }
            std::exit(0);  // statics go now, with the workers still in their requests
        }
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 3000 && done == 0; ++i) {
            done = ::waitpid(child, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the process did not end within 30 s";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
