// Running the server: restarts keep the board, unsigned uploads only on request, rate
// limits, the access log, HTTPS, one process per file, and bad data named at start.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "BoardFixture.h"

using namespace sd::board::test;

namespace {

class Operations : public BoardFixture {};

// A tie goes to whoever reached the score first: b uploads 30 before a does, so b leads although a
// registered earlier. The order of these uploads is what the test rests on.
TEST_P(Operations, RestartKeepsEveryScoreAndTheTieOrder) {
    startBoard();
    std::string a = registerName("a"), b = registerName("b"), c = registerName("c");
    upload("b", 30, b);
    upload("a", 30, a);
    upload("c", 10, c);
    Answer before = get("/morvu/ranklist");
    ASSERT_EQ(before.body["data"].size(), 3u);
    EXPECT_TRUE(board_->stop());  // SIGTERM: a clean exit

    startBoard();
    // The whole body is compared, so a changed score, name or order would show.
    EXPECT_EQ(get("/morvu/ranklist").body, before.body);
    EXPECT_EQ(get("/morvu/getRankingByName", {{"name", "a"}}).body["data"], 1);
    Answer d = post("/morvu/setname", {{"name", "d"}});
    // Three pilots had registered before the restart, so the id count must go on at 4 and not
    // begin again.
    EXPECT_EQ(d.body["id"], "4");
    EXPECT_EQ(upload("a", 31, a).code(), 0);  // tokens still work after the restart
    // 31 beats the 30 of b, which moves a from rank 1 to rank 0.
    EXPECT_EQ(get("/morvu/getRankingByName", {{"name", "a"}}).body["data"], 0);
}

TEST_P(Operations, UnsignedUploadsOnlyWhenAllowed) {
    startBoard({"--allow-unsigned-scores"});
    std::string token = registerName("old");
    // Sent through post() because this request has no token field at all.
    EXPECT_EQ(post("/morvu/updateScoreByName", {{"name", "old"}, {"score", "120"}}).code(), 0);
    EXPECT_EQ(get("/morvu/getscore", {{"name", "old"}}).body["data"]["score"], 120);
    // A token that is sent must still be the right one.
    EXPECT_EQ(upload("old", 500, std::string(32, 'a')).code(), 1005);
    // 500 would have beaten 120, so an upload accepted in spite of its wrong token would be seen
    // here.
    EXPECT_EQ(get("/morvu/getscore", {{"name", "old"}}).body["data"]["score"], 120);
}

INSTANTIATE_TEST_SUITE_P(Stores, Operations, ::testing::Values(Backend::Sqlite, Backend::Redis),
                         backendName);

class Running : public BoardFixture {};

// The rates are so low that the bursts alone decide within the test: two writes pass and the third
// is refused, then three reads pass and the fourth is refused.
TEST_P(Running, RateLimitsWritesAndReadsApartWith429AndRetryAfter) {
    startBoard(
        {"--write-rate", "0.01", "--write-burst", "2", "--read-rate", "0.01", "--read-burst", "3"});
    EXPECT_EQ(post("/morvu/setname", {{"name", "a"}}).code(), 0);
    EXPECT_EQ(post("/morvu/setname", {{"name", "b"}}).code(), 0);
    Answer refused = post("/morvu/setname", {{"name", "c"}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.code(), 1006);
    EXPECT_EQ(refused.body["msg"], "请求太频繁，请稍后再试");
    // Must hold before the next line, as std::stoi throws on an empty string. A value of 0 would
    // tell the client to try again at once.
    ASSERT_FALSE(refused.retryAfter.empty());
    EXPECT_GE(std::stoi(refused.retryAfter), 1);
    // Even an oversized body is refused by the limit before it is read.
    EXPECT_EQ(postRaw("/morvu/setname", "name=" + std::string(5000, 'x')).status, 429);

    // The writes are used up by now, so these pass only if reads are counted apart. The /healthz
    // calls made while the server started must not have used up the burst of 3 either.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get("/morvu/ranklist").status, 200) << i;
    // A different path from the three before it: the read limit is shared between paths.
    Answer readRefused = get("/morvu/getscore", {{"name", "a"}});
    EXPECT_EQ(readRefused.status, 429);
    EXPECT_EQ(readRefused.code(), 1006);
    EXPECT_EQ(get("/healthz").status, 200);  // monitoring is not limited
}

TEST_P(Running, StalledClientsCannotHoldEveryThread) {
    startBoard({"--threads", "2", "--timeout", "1", "--keep-alive", "1"});
    // Two connections that never finish a request, as many as there are threads.
    std::vector<int> stalled;
    // The eight bytes sent stop in the middle of the request line, which leaves the server waiting
    // for more.
    for (int i = 0; i < 2; ++i) {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(board_->port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ::send(s, "GET /hea", 8, 0);
        stalled.push_back(s);
    }
    // The time-outs free the threads: a real request is still answered.
    Answer a = get("/healthz");
    EXPECT_EQ(a.status, 200);
    // Closed only after the answer has come, so it was the server that freed its threads and not a
    // client hanging up.
    for (int s : stalled) ::close(s);
}

TEST_P(Running, AccessLogHasALinePerRequestAndNeverATokenOrName) {
    std::string logPath = dir_.file("access.log");
    startBoard({"--access-log", logPath});
    std::string token = registerName("秘密 pilot");
    upload("秘密 pilot", 12, token);
    // A well-formed token that is not this pilot's, which gives the log line with code 1005 below.
    upload("秘密 pilot", 13, "0123456789abcdef0123456789abcdef");
    get("/morvu/getscore", {{"name", "秘密 pilot"}});
    get("/morvu/ranklist", {{"limit", "5"}});
    get("/x%0Aforged");
    // The log is read after the server has exited, when nothing more can be added to it.
    ASSERT_TRUE(board_->stop());

    std::string log = readFile(logPath);
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    };
    // The two numbers are the HTTP status and the answer's own code. A refused upload is therefore
    // logged as 200 with 1005.
    EXPECT_EQ(count(" POST /morvu/setname 200 0 "), 1u);
    EXPECT_EQ(count(" POST /morvu/updateScoreByName 200 0 "), 1u);
    EXPECT_EQ(count(" POST /morvu/updateScoreByName 200 1005 "), 1u);
    EXPECT_EQ(count(" GET /morvu/getscore 200 0 "), 1u);
    EXPECT_EQ(count(" GET /morvu/ranklist 200 0 "), 1u);
    // As many addresses as line ends. A line break smuggled in through a path would add a line
    // without an address and upset the balance.
    EXPECT_EQ(count("127.0.0.1 "), count("\n"));
    EXPECT_EQ(count(" GET /x?forged 404 "), 1u);  // the decoded newline stays on its line
    // The server's own output is searched as well as the log, since a secret could leak through
    // either.
    for (const std::string& text : {log, board_->stderrText(), board_->stdoutText()}) {
        EXPECT_EQ(text.find(token), std::string::npos);
        EXPECT_EQ(text.find("秘密"), std::string::npos);
    }
}

TEST_P(Running, ServesHttpsWithCertificateAndKey) {
    std::string openssl = findInPath("openssl");
    if (openssl.empty()) GTEST_SKIP() << "openssl is not installed";
    std::string cert = dir_.file("cert.pem"), key = dir_.file("key.pem");
    // Makes a self-signed certificate, which the test client accepts because
    // BoardProcess::client() turns verification off. With -nodes the key is not encrypted, so no
    // passphrase is needed to load it.
    ChildProcess gen(
        {openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1"},
        dir_.file("openssl.out"), dir_.file("openssl.err"));
    // Both files have to be complete before the server is started with them.
    int status = gen.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << readFile(dir_.file("openssl.err"));

    startBoard({"--cert", cert, "--key", key});
    EXPECT_EQ(post("/morvu/setname", {{"name", "tls"}}).code(), 0);
    EXPECT_EQ(get("/morvu/getscore", {{"name", "tls"}}).body["data"]["name"], "tls");
    EXPECT_NE(board_->stderrText().find("https://"), std::string::npos);
}

TEST_P(Running, OneServerPerFileAndBadRowsAreNamed) {
    startBoard();
    try {
        // The second server exits by itself, and the BoardProcess constructor then throws with
        // that server's stderr in the message. That is how the text checked below gets here.
        BoardProcess second(dir_, storeArgs());
        ADD_FAILURE() << "a second server opened the same file";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("数据库正被另一个排行榜进程使用"), std::string::npos)
            << e.what();
    }
    board_.reset();

    // Each case has one bad row: a name with leading spaces, a hash of 31 bytes instead of 32, a
    // best for id 7 that no player has, and a negative score. The error must give the table, the
    // row's key and the column.
    struct Case {
        const char* rows;
        const char* error;
    } cases[] = {
        {"INSERT INTO players VALUES (1, 'ok', zeroblob(32), 1);"
         "INSERT INTO players VALUES (2, '  x', zeroblob(32), 2);",
         "players 表 id 2 的 name 无效"},
        {"INSERT INTO players VALUES (1, 'ok', zeroblob(31), 1);",
         "players 表 id 1 的 token_hash 无效"},
        {"INSERT INTO players VALUES (1, 'ok', zeroblob(32), 1);"
         "INSERT INTO bests VALUES (9, 7, 100);",
         "bests 表 seq 9 的 id 无效"},
        {"INSERT INTO players VALUES (1, 'ok', zeroblob(32), 1);"
         "INSERT INTO bests VALUES (9, 1, -5);",
         "bests 表 seq 9 的 score 无效"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new file for each case, bad1.db to bad4.db, since CREATE TABLE would fail where the
        // tables already exist.
        std::string path = dir_.file("bad" + std::to_string(++n) + ".db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql = std::string(
                              "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                              "token_hash BLOB NOT NULL, seq INTEGER NOT NULL);"
                              "CREATE TABLE bests (seq INTEGER PRIMARY KEY, id INTEGER NOT NULL, "
                              "score INTEGER NOT NULL);") +
                          c.rows;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        try {
            BoardProcess bad(dir_, {"--db", path});
            ADD_FAILURE() << "a file with a bad row was accepted: " << c.rows;
        } catch (const std::exception& e) {
            std::string what = e.what();
            // The path is part of the expected text, so the message must also say which file is
            // bad.
            EXPECT_NE(what.find(path + "：" + c.error), std::string::npos) << what;
        }
    }
}

// SQLite alone: one case here writes its own database files and opens the same file twice.
INSTANTIATE_TEST_SUITE_P(Sqlite, Running, ::testing::Values(Backend::Sqlite), backendName);

}  // namespace
