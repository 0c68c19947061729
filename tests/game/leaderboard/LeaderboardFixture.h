#pragma once
// Tests of the leaderboard client against the real sectordrift-board, started as its own
// process on a loopback port for each test (rate limits off), inside the real scenes played
// headless. Also two loopback stand-ins: a server that captures what the game sends, and a
// socket that accepts connections and never answers (a hanging server).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Processes.h"
#include "game/leaderboard/NameRegistration.h"
#include "tests/game_support/GameSceneFixture.h"

namespace httplib {
class Server;
}

namespace sd::test {

/// Takes connections into its backlog and never reads or answers.
class HangingServer {
public:
    HangingServer();
    ~HangingServer();
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// Answers every POST with `reply` and keeps the last request's path and body.
class CaptureServer {
public:
    explicit CaptureServer(std::string reply = R"({"code":0,"msg":"成功","id":""})");
    ~CaptureServer();
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string lastBody();
    std::string lastPath();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string body_, path_;
};

class LeaderboardFixture : public GameSceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The board's base address ("http://127.0.0.1:PORT"), also installed in the settings.
    std::string boardUrl() const;
    /// Points the game at another address (the settings' board_url).
    void useBoard(const std::string& url);
    /// Registers `name` through the game's own registration (the settings' board, or `base`)
    /// and delivers answers until it is in; a test failure when none comes within 30 s.
    NameRegistration::Result registerName(const std::string& name, const std::string& base = {});
    /// Registers a name straight with the server; returns its token.
    std::string registerOnServer(const std::string& name);
    /// Uploads a score straight to the server.
    void scoreOnServer(const std::string& name, int score, const std::string& token);
    /// GET on the board; the JSON body text ("" when no answer).
    std::string getFromServer(const std::string& pathAndQuery);

    std::unique_ptr<board::test::TempDir> boardDir;
    std::unique_ptr<board::test::BoardProcess> board;
};

}  // namespace sd::test
