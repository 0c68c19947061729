// Clients that try to stop the server or blow up its memory, against the real server on a
// loopback port: slow and idle connections, too many connections, range and header floods,
// pipelined requests, and small protocol faults. Each case is bounded in time and count.
#include <httplib.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "BoardFixture.h"
#include "RawConnection.h"

using namespace sd::board::test;
using namespace std::chrono_literals;

namespace {

std::string getRequest(const std::string& target, const std::string& extra = {}) {
    return "GET " + target + " HTTP/1.1\r\nHost: board\r\n" + extra + "\r\n";
}

std::string postRequest(const std::string& target, const std::string& body,
                        const std::string& extra = {}) {
    return "POST " + target + " HTTP/1.1\r\nHost: board\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// The body of the first answer in `bytes`.
std::string firstBody(const std::string& bytes) {
    auto at = bytes.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : bytes.substr(at + 4);
}

class Hostile : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Room for the many connections the cases open.
        rlimit lim{};
        if (getrlimit(RLIMIT_NOFILE, &lim) == 0) {
            lim.rlim_cur = lim.rlim_max;
            setrlimit(RLIMIT_NOFILE, &lim);
        }
    }

    // A normal client: a fresh connection and /healthz, answered within a second.
    bool servedInTime() {
        auto c = board_->client();
        c->set_connection_timeout(1, 0);
        c->set_read_timeout(1, 0);
        auto start = std::chrono::steady_clock::now();
        auto res = c->Get("/healthz");
        return res && res->status == 200 && std::chrono::steady_clock::now() - start < 1s;
    }
};

TEST_P(Hostile, SlowAndIdleClientsDoNotStallTheServerAndAreCutAtTheDeadline) {
    startBoard({"--timeout", "2", "--keep-alive", "2", "--max-connections-per-address", "0"});
    const int port = board_->port();
    std::vector<std::unique_ptr<RawConnection>> slowHeaders, slowBodies, idle;
    for (int i = 0; i < 130; ++i) {
        slowHeaders.push_back(std::make_unique<RawConnection>(port));
        slowHeaders.back()->send("G");
    }
    for (int i = 0; i < 30; ++i) {
        slowBodies.push_back(std::make_unique<RawConnection>(port));
        slowBodies.back()->send(
            "POST /morvu/setname HTTP/1.1\r\nHost: b\r\nContent-Length: 200\r\n\r\nname=");
    }
    for (int i = 0; i < 2000; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port));
        if (!idle.back()->ok()) {
            idle.pop_back();
            break;
        }
    }
    ASSERT_GE(idle.size(), 500u);

    // One byte every 300 ms on each slow connection: each byte comes well within any
    // per-read time-out, but no request is ever finished.
    std::atomic<bool> dripping{true};
    std::thread dripper([&] {
        const std::string header = "ET /healthz HTTP/1.1\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaa";
        for (std::size_t k = 0; dripping; ++k) {
            for (auto& c : slowHeaders) c->send(std::string(1, header[std::min(k, header.size() - 1)]));
            for (auto& c : slowBodies) c->send("a");
            std::this_thread::sleep_for(300ms);
        }
    });
    auto start = std::chrono::steady_clock::now();
    int served = 0, asked = 0;
    while (std::chrono::steady_clock::now() - start < 3500ms) {
        ++asked;
        served += servedInTime();
        std::this_thread::sleep_for(100ms);
    }
    // Past the deadline (2 s from each request's first byte) the server has cut them all,
    // though they kept sending.
    for (auto& c : slowHeaders) EXPECT_TRUE(c->closedWithin(1500ms));
    for (auto& c : slowBodies) EXPECT_TRUE(c->closedWithin(1500ms));
    dripping = false;
    dripper.join();
    for (auto& c : idle) EXPECT_TRUE(c->closedWithin(1500ms));
    EXPECT_EQ(served, asked);
}

TEST_P(Hostile, ConnectionsAreCappedPerAddressAndInTotal) {
    startBoard({"--max-connections-per-address", "4", "--max-connections", "6"});
    std::this_thread::sleep_for(200ms);  // the start-up probes have been counted off
    const int port = board_->port();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(port));
    std::this_thread::sleep_for(100ms);

    struct Case {
        const char* from;
        int status;  // 0: let in
    } cases[] = {
        {"127.0.0.1", 429},  // a fifth from the same address
        {"127.0.0.2", 0},    // another address: 5 in all
        {"127.0.0.3", 0},    // 6 in all
        {"127.0.0.4", 503},  // a seventh
    };
    for (const auto& c : cases) {
        auto conn = std::make_unique<RawConnection>(port, c.from);
        ASSERT_TRUE(conn->ok()) << c.from;
        std::string got;
        bool closed = conn->closedWithin(300ms, &got);
        if (c.status == 0) {
            EXPECT_FALSE(closed) << c.from;
            held.push_back(std::move(conn));
        } else {
            EXPECT_TRUE(closed) << c.from;
            EXPECT_EQ(statusesIn(got), std::vector<int>{c.status}) << c.from;
            EXPECT_NE(got.find("Retry-After: 1"), std::string::npos) << c.from;
        }
    }
    held.clear();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(servedInTime());
}

TEST_P(Hostile, RangeHeadersGetTheWholeAnswerOnce) {
    startBoard();
    for (int i = 0; i < 20; ++i) registerName("pilot" + std::to_string(i));
    RawConnection plain(board_->port());
    plain.send(getRequest("/morvu/ranklist?limit=50", "Connection: close\r\n"));
    std::string whole = plain.read(2s);
    ASSERT_EQ(statusesIn(whole), std::vector<int>{200});

    std::string ranges = "Range: bytes=0-";
    while (ranges.size() < 7000) ranges += ",0-";
    RawConnection ranged(board_->port());
    ranged.send(getRequest("/morvu/ranklist?limit=50", ranges + "\r\nConnection: close\r\n"));
    std::string got = ranged.read(2s);
    EXPECT_EQ(statusesIn(got), std::vector<int>{200});
    EXPECT_EQ(firstBody(got), firstBody(whole));
    EXPECT_EQ(got.find("Content-Range"), std::string::npos);
}

TEST_P(Hostile, HeaderFloodsAreRefusedWithoutHoldingMemory) {
    startBoard();
    long before = board_->residentKb();
    std::string lines = "GET /healthz HTTP/1.1\r\nHost: b\r\n";
    for (int i = 0; i < 200000; ++i) lines += "X-" + std::to_string(i) + ": v\r\n";
    const std::string manyLines = lines + "\r\n";
    const std::string longLine =
        "GET /healthz HTTP/1.1\r\nHost: b\r\nX-Long: " + std::string(100000, 'a') + "\r\n\r\n";
    for (int i = 0; i < 10; ++i) {
        for (const std::string* flood : {&manyLines, &longLine}) {
            RawConnection c(board_->port());
            c.send(*flood);  // the server may close before it has all of it
            std::string got;
            EXPECT_TRUE(c.closedWithin(2s, &got));
            EXPECT_EQ(statusesIn(got), std::vector<int>{431});
        }
    }
    EXPECT_LT(board_->residentKb() - before, 20 * 1024);
    // 64 lines are the most a request may have.
    std::string fine = "GET /healthz HTTP/1.1\r\nHost: b\r\n";
    for (int i = 0; i < 60; ++i) fine += "X-" + std::to_string(i) + ": v\r\n";
    RawConnection c(board_->port());
    c.send(fine + "Connection: close\r\n\r\n");
    EXPECT_EQ(statusesIn(c.read(2s)), std::vector<int>{200});
}

TEST_P(Hostile, PipelinedRequestsAreAllAnsweredInOrder) {
    startBoard();
    RawConnection c(board_->port());
    c.send(postRequest("/morvu/setname", "name=pipe") + getRequest("/morvu/getscore?name=pipe") +
           getRequest("/healthz", "Connection: close\r\n"));
    std::string got;
    ASSERT_TRUE(c.closedWithin(3s, &got));
    ASSERT_EQ(statusesIn(got), (std::vector<int>{200, 200, 200}));
    auto token = got.find("\"token\":\""), score = got.find("\"name\":\"pipe\""),
         health = got.find("\"names\":1");
    ASSERT_NE(token, std::string::npos);
    EXPECT_LT(token, score);
    EXPECT_LT(score, health);

    // A pipelined upload is applied, and what follows sees it.
    std::string t = got.substr(token + 9, 32);
    RawConnection d(board_->port());
    d.send(postRequest("/morvu/updateScoreByName", "name=pipe&score=77&token=" + t) +
           getRequest("/morvu/getscore?name=pipe", "Connection: close\r\n"));
    std::string more;
    ASSERT_TRUE(d.closedWithin(3s, &more));
    EXPECT_EQ(statusesIn(more), (std::vector<int>{200, 200}));
    EXPECT_NE(more.find("\"score\":77"), std::string::npos);
}

TEST_P(Hostile, SmallProtocolFaultsGetTheirProperAnswers) {
    std::string log = dir_.file("access.log");
    startBoard({"--access-log", log});
    registerName("head");
    {
        // HEAD: the GET answer's headers, with its length, and no body.
        RawConnection c(board_->port());
        c.send(getRequest("/morvu/ranklist"));
        std::string get = c.read(2s, 1);
        get += c.read(300ms);
        c.send("HEAD /morvu/ranklist HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n");
        std::string head;
        ASSERT_TRUE(c.closedWithin(2s, &head));
        EXPECT_EQ(statusesIn(head), std::vector<int>{200});
        std::string length = "Content-Length: " + std::to_string(firstBody(get).size());
        EXPECT_NE(head.find(length), std::string::npos) << head;
        EXPECT_EQ(firstBody(head), "");
    }
    struct Case {
        std::string request;
        int status;
    } cases[] = {
        {"POST /morvu/setname HTTP/1.1\r\nHost: b\r\nContent-Length: -5\r\n\r\nname=x", 400},
        {"POST /morvu/setname HTTP/1.1\r\nHost: b\r\nContent-Length: 9999999999999\r\n\r\n", 413},
        {"HELLO\r\n\r\n", 400},
        {"GET /healthz HTTP/9.9\r\n\r\n", 400},
    };
    for (const auto& k : cases) {
        RawConnection c(board_->port());
        c.send(k.request);
        std::string got;
        EXPECT_TRUE(c.closedWithin(2s, &got)) << k.request;
        EXPECT_EQ(statusesIn(got), std::vector<int>{k.status}) << k.request;
    }
    EXPECT_TRUE(servedInTime());
    // Every line names the client, also for requests that could not be read.
    board_->stop();
    std::string text = readFile(log);
    std::size_t lines = 0, withAddress = 0;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        ++lines;
        withAddress += text.substr(at, end - at).find(" 127.0.0.1 ") != std::string::npos;
    }
    EXPECT_GE(lines, 7u);
    EXPECT_EQ(withAddress, lines);
}

INSTANTIATE_TEST_SUITE_P(Http, Hostile, ::testing::Values(Backend::Sqlite), backendName);

}  // namespace
