#pragma once
// What every side of one RedisBoardStore shares: the options, the key names, the pipelined
// connections and the scripts' hashes, the top-list version watch, and the thread that sweeps
// the unconfirmed registrations and takes back the ones this server gave up on.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/RedisBoardReplies.h"
#include "server/RedisBoardScripts.h"
#include "server/RedisBoardStore.h"
#include "server/RedisPipeline.h"
#include "server/RedisVersionWatch.h"

namespace sd::board {

namespace redis_board {
// A registration whose outcome the pilot never learnt, to be taken back.
struct Withdrawal {
    std::string name, hash, key, deadline;
};
}  // namespace redis_board

struct RedisBoardStore::Impl {
    explicit Impl(const Options& o)
        : options(o),
          address(RedisAddress::parse(o.url)),
          pipeline(address, static_cast<int>(std::max<std::size_t>(1, o.maxConnections)),
                   o.timeoutMs) {
        // In the order of the scripts' KEYS (see Key).
        for (const char* k : {"names", "tokens", "rank", "next_seq", "top_version", "next_id",
                              "folded", "unconfirmed", "unconfirmed_keys"})
            keys.push_back(o.keyPrefix + k);
    }
    ~Impl() {
        watch.reset();  // it asks through the pipeline
        {
            std::lock_guard lock(withdrawMutex);
            closing = true;
        }
        withdrawWake.notify_all();
        if (withdrawer.joinable()) withdrawer.join();
    }

    void startUp();
    void foldExistingNames(redisContext* c);
    RedisReply script(const std::string& sha, const char* source,
                      std::initializer_list<std::string_view> args, std::size_t keyCount = redis_board::kKeyCount);
    // How long one registration attempt has to reach Redis (see registerName).
    int registrationBudgetMs() const { return std::max(100, options.timeoutMs / 2); }
    std::string deadlineIn(int ms) const {
        return std::to_string(redis_board::systemMs() + clockOffsetMs + ms);
    }
    void withdrawLater(redis_board::Withdrawal w);
    void withdrawLoop();
    void sweep();

    Options options;
    RedisAddress address;
    RedisPipeline pipeline;
    std::vector<std::string> keys;
    std::string registerSha, confirmSha, sweepSha, withdrawSha, submitSha, standingSha, topSha, rateSha;
    std::int64_t clockOffsetMs = 0;  // Redis's clock minus ours
    std::unique_ptr<RedisVersionWatch> watch;

    std::mutex withdrawMutex;
    std::condition_variable withdrawWake;
    std::vector<redis_board::Withdrawal> withdrawals;
    bool closing = false;
    std::thread withdrawer;
};

}  // namespace sd::board
