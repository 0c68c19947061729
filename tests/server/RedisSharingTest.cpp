// The Redis store under real conditions: several servers on one Redis see the same board,
// tokens and rate limits; a Redis that stalls leaves no name registered without its token;
// a Redis still loading its data is waited for.
#include <hiredis.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BoardFixture.h"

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
        EXPECT_EQ(getFrom(*b, "/morvu/ranklist").body["data"][0]["name"], "shared");
    }
    // Three writes were allowed to this address in all, wherever they went.
    Answer limited = postTo(one, "/morvu/setname", {{"name", "fourth"}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.retryAfter.empty());
}

TEST_P(RedisStore, AStalledRedisLeavesNoNameWithoutItsToken) {
    startBoard({"--redis-timeout-ms", "300"});
    registerName("before");
    redis_->pause();
    Answer a = post("/morvu/setname", {{"name", "stalled"}});
    EXPECT_EQ(a.status, 503);
    EXPECT_EQ(a.code(), 1009);
    redis_->resume();
    // What Redis finds in its buffers once it resumes is too late to register anything.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(get("/morvu/getscore", {{"name", "stalled"}}).code(), 1003);
    EXPECT_EQ(post("/morvu/setname", {{"name", "stalled"}}).code(), 0);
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
