// The Redis store under real conditions: several servers on one Redis see the same board,
// tokens and rate limits; a Redis that stalls leaves no name registered without its token;
// a server that dies before its registration was answered leaves no name behind; a Redis
// still loading its data is waited for.
#include <hiredis.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

#include "BoardFixture.h"
#include "FaultProxy.h"
#include "server/NameRules.h"
#include "server/RedisBoardStore.h"

using namespace sd::board::test;
using namespace std::chrono_literals;

namespace {

class RedisStore : public BoardFixture {
protected:
    Answer getFrom(BoardProcess& b, const std::string& path, const Fields& query = {}) {
        auto c = b.client();
        return request(*c, "GET", query.empty() ? path : path + "?" + formBody(query));
    }
    Answer postTo(BoardProcess& b, const std::string& path, const Fields& fields) {
        auto c = b.client();
        return request(*c, "POST", path, formBody(fields));
    }
};

TEST_P(RedisStore, TwoServersShareTheBoardTokensAndRateLimits) {
    std::vector<std::string> args = storeArgs();
    args.insert(args.end(), {"--read-rate", "0", "--write-rate", "0.01", "--write-burst", "3"});
    BoardProcess one(dir_, args), two(dir_, args);

    Answer reg = postTo(one, "/morvu/setname", {{"name", "shared"}});
    ASSERT_EQ(reg.code(), 0);
    std::string token = reg.body["token"];
    EXPECT_EQ(postTo(two, "/morvu/setname", {{"name", "SHARED"}}).code(), 1001);
    EXPECT_EQ(postTo(two, "/morvu/updateScoreByName",
                     {{"name", "shared"}, {"score", "420"}, {"token", token}})
                  .code(),
              0);
    for (BoardProcess* b : {&one, &two}) {
        EXPECT_EQ(getFrom(*b, "/morvu/getscore", {{"name", "shared"}}).body["data"]["score"], 420);
        EXPECT_EQ(getFrom(*b, "/morvu/getRankingByName", {{"name", "shared"}}).body["data"], 0);
    }
    // The server that took the upload lists it at once; the other one as soon as Redis's
    // notice of the change has reached it (its top list is cached until then).
    EXPECT_EQ(getFrom(two, "/morvu/ranklist").body["data"][0]["score"], 420);
    bool listed = false;
    for (auto until = std::chrono::steady_clock::now() + 5s;
         !listed && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms)) {
        listed = getFrom(one, "/morvu/ranklist").body["data"][0]["score"] == 420;
    }
    EXPECT_TRUE(listed);
    // Three writes were allowed to this address in all, wherever they went.
    Answer limited = postTo(one, "/morvu/setname", {{"name", "fourth"}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.retryAfter.empty());
}

// Each server keeps the look-ups it answered while the board stays the same; a change made
// through the other one shows in the very next answer, for the name changed, for the names it
// passed, and for a name that was unknown.
TEST_P(RedisStore, LookUpsCachedByOneServerShowChangesMadeThroughTheOther) {
    std::vector<std::string> args = storeArgs();
    args.insert(args.end(), {"--read-rate", "0", "--write-rate", "0"});
    BoardProcess one(dir_, args), two(dir_, args);
    std::map<std::string, std::string> tokens;
    for (const char* name : {"first", "second"}) {
        Answer reg = postTo(one, "/morvu/setname", {{"name", name}});
        ASSERT_EQ(reg.code(), 0);
        tokens[name] = reg.body["token"];
    }
    auto place = [&](BoardProcess& b, const char* name) {
        return getFrom(b, "/morvu/getRankingByName", {{"name", name}}).body["data"];
    };
    auto score = [&](BoardProcess& b, const char* name) {
        return getFrom(b, "/morvu/getscore", {{"name", name}}).body["data"]["score"];
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second pass is answered from the caches
        for (BoardProcess* b : {&one, &two}) {
            EXPECT_EQ(place(*b, "first"), 0);
            EXPECT_EQ(place(*b, "second"), 1);
            EXPECT_EQ(getFrom(*b, "/morvu/getscore", {{"name", "third"}}).code(), 1003);
        }
    }
    ASSERT_EQ(postTo(two, "/morvu/updateScoreByName",
                     {{"name", "second"}, {"score", "50"}, {"token", tokens["second"]}})
                  .code(),
              0);
    EXPECT_EQ(score(one, "second"), 50);
    EXPECT_EQ(place(one, "second"), 0);
    EXPECT_EQ(place(one, "first"), 1);
    ASSERT_EQ(postTo(two, "/morvu/setname", {{"name", "third"}}).code(), 0);
    EXPECT_EQ(score(one, "third"), 0);
    EXPECT_EQ(place(one, "third"), 2);
}

// The benchmark's import stores names as if each had been registered and then given its
// score: the server reads them so (ties in the order given), their tokens work, and a name
// taken already, or taken in another case, is left as it was.
TEST_P(RedisStore, ImportedNamesAreAsIfRegisteredAndUploaded) {
    startBoard();
    const std::string kept = registerName("taken");
    const std::pair<const char*, int> rows[] = {{"a", 5}, {"taken", 9}, {"b", 5}, {"TAKEN", 9}, {"c", 0}};
    std::vector<sd::board::Token> tokens;
    std::vector<sd::board::RedisBoardStore::ImportedName> names;
    for (const auto& [name, score] : rows) {
        tokens.push_back(sd::board::Token::generate());
        names.push_back({name, sd::board::NameRules::foldKey(name), tokens.back().hash(), score});
    }
    sd::board::RedisBoardStore::Options o;
    o.url = "redis://127.0.0.1:" + std::to_string(redis_->port());
    sd::board::RedisBoardStore store(o);
    EXPECT_EQ(store.importNames(names), 3u);

    EXPECT_EQ(get("/healthz").body["names"], 4);
    struct Expect {
        const char* name;
        int score, place;
    } expected[] = {{"a", 5, 0}, {"b", 5, 1}, {"taken", 0, 2}, {"c", 0, 3}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        Answer a = get("/morvu/getscore", {{"name", e.name}});
        EXPECT_EQ(a.body["data"]["score"], e.score);
        EXPECT_EQ(a.body["data"]["ranking"], e.place);
    }
    EXPECT_EQ(get("/morvu/ranklist").body["data"][1]["name"], "b");
    EXPECT_EQ(upload("c", 7, tokens[4].hex()).code(), 0);
    EXPECT_EQ(upload("taken", 7, tokens[1].hex()).code(), 1005);  // the import's token is not its
    EXPECT_EQ(upload("taken", 7, kept).code(), 0);
    EXPECT_EQ(get("/morvu/getRankingByName", {{"name", "taken"}}).body["data"], 1);  // after c, first to 7
}

TEST_P(RedisStore, AStalledRedisLeavesNoNameWithoutItsToken) {
    startBoard({"--redis-timeout-ms", "300"});
    registerName("before");
    EXPECT_EQ(get("/morvu/ranklist").status, 200);  // its top list is cached now
    redis_->pause();
    Answer a = post("/morvu/setname", {{"name", "stalled"}});
    EXPECT_EQ(a.status, 503);
    EXPECT_EQ(a.code(), 1009);
    // A second without word from Redis, and the cached list is no longer taken for current.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(get("/morvu/ranklist").status, 503);
    redis_->resume();
    // What Redis finds in its buffers once it resumes is too late to register anything.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(get("/morvu/getscore", {{"name", "stalled"}}).code(), 1003);
    EXPECT_EQ(post("/morvu/setname", {{"name", "stalled"}}).code(), 0);
    EXPECT_EQ(get("/healthz").body["names"], 2);
}

// Redis applied the registration but its answer never came back, the pilot was told 503,
// and the server was killed before it could take the name back: the name is swept, by
// another server that runs on the same Redis or by the next one to start.
TEST_P(RedisStore, ARegistrationLeftByADeadServerIsWithdrawn) {
    const std::vector<std::string> limitsOff = {"--read-rate", "0", "--write-rate", "0"};
    auto direct = [&] {
        std::vector<std::string> args = storeArgs();
        args.insert(args.end(), limitsOff.begin(), limitsOff.end());
        return std::make_unique<BoardProcess>(dir_, args);
    };
    auto storedInRedis = [&](const std::string& name) {
        timeval tv{2, 0};
        redisContext* c = redisConnectWithTimeout("127.0.0.1", redis_->port(), tv);
        auto* r = static_cast<redisReply*>(
            redisCommand(c, "HEXISTS sectordrift:names %b", name.data(), name.size()));
        bool stored = r && r->type == REDIS_REPLY_INTEGER && r->integer == 1;
        if (r) freeReplyObject(r);
        redisFree(c);
        return stored;
    };
    struct Case {
        const char* what;
        bool anotherRunning;
    } cases[] = {{"swept by a server already running", true}, {"swept at the next start", false}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string kept = "kept" + std::to_string(n), ghost = "ghost" + std::to_string(n);
        ++n;
        std::unique_ptr<BoardProcess> other;
        if (k.anotherRunning) other = direct();
        FaultProxy proxy(redis_->port());
        std::vector<std::string> args = {"--redis", "redis://127.0.0.1:" + std::to_string(proxy.port()),
                                         "--redis-timeout-ms", "300"};
        args.insert(args.end(), limitsOff.begin(), limitsOff.end());
        auto cut = std::make_unique<BoardProcess>(dir_, args);
        Answer acked = postTo(*cut, "/morvu/setname", {{"name", kept}});
        ASSERT_EQ(acked.code(), 0);

        // The registration reaches Redis and is applied; from then on nothing passes, so
        // neither its answer nor anything the server sends after it gets through.
        proxy.holdReplies();
        auto lost = std::async(std::launch::async,
                               [&] { return postTo(*cut, "/morvu/setname", {{"name", ghost}}); });
        bool applied = false;
        for (auto until = std::chrono::steady_clock::now() + 10s;
             !applied && std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(2ms)) {
            applied = storedInRedis(ghost);
        }
        proxy.blackHole();
        ASSERT_TRUE(applied);
        if (other) {
            // Stored but never confirmed: on no list and in no look-up.
            auto list = getFrom(*other, "/morvu/ranklist", {{"limit", "100"}});
            ASSERT_EQ(list.status, 200);
            for (const auto& row : list.body["data"]) EXPECT_NE(row["name"], ghost);
            for (const char* route : {"/morvu/getscore", "/morvu/getRankingByName"})
                EXPECT_EQ(getFrom(*other, route, {{"name", ghost}}).code(), 1003) << route;
        }
        EXPECT_EQ(lost.get().status, 503);
        cut->kill();
        cut.reset();

        if (!other) other = direct();
        // Free again once its confirm deadline (under a second here) has passed.
        bool free = false;
        for (auto until = std::chrono::steady_clock::now() + 20s;
             !free && std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(100ms)) {
            free = !storedInRedis(ghost);
        }
        EXPECT_TRUE(free);
        EXPECT_EQ(postTo(*other, "/morvu/setname", {{"name", ghost}}).code(), 0);
        // The acknowledged one is never taken back.
        EXPECT_EQ(getFrom(*other, "/morvu/getscore", {{"name", kept}}).code(), 0);
        EXPECT_EQ(postTo(*other, "/morvu/updateScoreByName",
                         {{"name", kept}, {"score", "5"}, {"token", acked.body["token"].get<std::string>()}})
                      .code(),
                  0);
    }
}

// Redis killed and started again under a running server: the connections of every event
// thread are opened again, and the scripts a fresh Redis has never seen are sent again.
TEST_P(RedisStore, ARestartedRedisIsReconnectedAndGivenItsScriptsAgain) {
    startBoard();
    std::string token = registerName("steady");
    ASSERT_EQ(upload("steady", 10, token).code(), 0);
    ASSERT_EQ(get("/morvu/ranklist").body["data"][0]["score"], 10);
    redis_->restart();
    // The first requests find their idle connections gone and are sent again on new ones.
    EXPECT_EQ(get("/morvu/getscore", {{"name", "steady"}}).body["data"]["score"], 10);
    EXPECT_EQ(upload("steady", 20, token).code(), 0);
    EXPECT_EQ(get("/morvu/ranklist").body["data"][0]["score"], 20);
    EXPECT_EQ(get("/morvu/getRankingByName", {{"name", "steady"}}).body["data"], 0);
    EXPECT_EQ(post("/morvu/setname", {{"name", "later"}}).code(), 0);
    EXPECT_EQ(get("/healthz").body["names"], 2);
}

TEST_P(RedisStore, TheServerWaitsForRedisToLoadItsData) {
    {
        timeval tv{2, 0};
        redisContext* c = redisConnectWithTimeout("127.0.0.1", redis_->port(), tv);
        ASSERT_TRUE(c && !c->err);
        const int keys = 30000;
        for (int i = 0; i < keys; ++i) redisAppendCommand(c, "SET filler:%d %d", i, i);
        for (int i = 0; i < keys; ++i) {
            void* r = nullptr;
            ASSERT_EQ(redisGetReply(c, &r), REDIS_OK);
            freeReplyObject(r);
        }
        // Rewritten into the append-only file's snapshot part, where loading can be slowed.
        freeReplyObject(redisCommand(c, "BGREWRITEAOF"));
        auto snapshotWritten = [&] {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(
                     dir_.file("redis") + "/appendonlydir", ec))
                if (e.path().string().ends_with(".base.rdb") && e.file_size() > 200000) return true;
            return false;
        };
        for (int i = 0; i < 200 && !snapshotWritten(); ++i) std::this_thread::sleep_for(25ms);
        ASSERT_TRUE(snapshotWritten());
        redisFree(c);
    }
    // Loading slowed down to a few seconds, and the server started while it runs.
    redis_->restart({"--key-load-delay", "30", "--loading-process-events-interval-bytes", "1024"},
                    false);
    startBoard();
    EXPECT_NE(board_->stderrText().find("Redis 正在载入数据"), std::string::npos)
        << board_->stderrText();
    EXPECT_EQ(post("/morvu/setname", {{"name", "after"}}).code(), 0);
}

INSTANTIATE_TEST_SUITE_P(Redis, RedisStore, ::testing::Values(Backend::Redis), backendName);

}  // namespace
