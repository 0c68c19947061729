#include "LeaderboardFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "engine/core/TextEscape.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "game/leaderboard/ScoreUpload.h"

namespace sd::test {

HangingServer::HangingServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads it back below, in network byte
    // order.
    a.sin_port = 0;
    // There is no accept call: the kernel completes connections into the backlog by itself, so a
    // client connects and then waits.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 64) != 0)
        throw std::runtime_error("hanging server: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
}

HangingServer::~HangingServer() {
    if (fd_ >= 0) ::close(fd_);
}

CaptureServer::CaptureServer(std::string reply) : server_(std::make_unique<httplib::Server>()) {
    server_->Post(R"(/.*)", [this, reply](const httplib::Request& req, httplib::Response& res) {
        {
            // The handler runs on a server thread while the test reads from its own, so the body
            // and path change together under the lock.
            std::lock_guard lock(mutex_);
            body_ = req.body;
            path_ = req.path;
        }
        res.set_content(reply, "application/json");
    });
    // Binding before the thread starts means port_ is known when the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

CaptureServer::~CaptureServer() {
    // stop() makes listen_after_bind return; without it the join would never end.
    server_->stop();
    thread_.join();
}

std::string CaptureServer::lastBody() {
    std::lock_guard lock(mutex_);
    return body_;
}
std::string CaptureServer::lastPath() {
    std::lock_guard lock(mutex_);
    return path_;
}

void LeaderboardFixture::SetUp() {
    GameSceneFixture::SetUp();
    MainThread::clear();
    boardDir = std::make_unique<board::test::TempDir>();
    board = std::make_unique<board::test::BoardProcess>(
        *boardDir, std::vector<std::string>{"--write-rate", "0", "--read-rate", "0", "--access-log", "off"});
    useBoard(boardUrl());
}

void LeaderboardFixture::TearDown() {
    // Uploads still in flight need the board, so they are waited for before it goes. The process
    // is then dropped before the directory it was started on.
    ScoreUpload::waitIdle(30);
    GameSceneFixture::TearDown();
    board.reset();
    boardDir.reset();
}

std::string LeaderboardFixture::boardUrl() const { return "http://127.0.0.1:" + std::to_string(board->port()); }

void LeaderboardFixture::useBoard(const std::string& url) {
    Settings s = Settings::current();
    s.boardUrl = url;
    Settings::install(s);
}

NameRegistration::Result LeaderboardFixture::registerName(const std::string& name,
                                                          const std::string& base) {
    std::optional<NameRegistration::Result> out;
    auto answered = [&out](const NameRegistration::Result& r) { out = r; };
    HttpRequest request = base.empty() ? NameRegistration::registerName(name, answered)
                                       : NameRegistration::registerName(name, base, answered);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The answer is delivered on this thread by drain(), so a plain sleep would only run into the
    // deadline.
    while (!out && std::chrono::steady_clock::now() < end) {
        MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!out) {
        // ASSERT macros need a void function, hence a recorded failure and an empty result.
        ADD_FAILURE() << "no answer to the registration of " << name;
        return {};
    }
    return *out;
}

std::string LeaderboardFixture::registerOnServer(const std::string& name) {
    HttpResult r = HttpClient::postForm(boardUrl() + "/morvu/setname", {{"name", name}});
    auto body = JsonReader::parseText(r.body, "setname");
    if (!r.ok || body["code"].asInt64() != 0) throw std::runtime_error("not registered: " + name + " " + r.body);
    return body["token"].asString();
}

void LeaderboardFixture::scoreOnServer(const std::string& name, int score, const std::string& token) {
    HttpResult r = HttpClient::postForm(boardUrl() + "/morvu/updateScoreByName",
                                        {{"name", name}, {"score", std::to_string(score)}, {"token", token}});
    if (!r.ok) throw std::runtime_error("no score: " + r.error);
}

std::string LeaderboardFixture::getFromServer(const std::string& pathAndQuery) {
    return HttpClient::get(boardUrl() + pathAndQuery).body;
}

}  // namespace sd::test
