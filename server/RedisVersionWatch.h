#pragma once
// Follows the board's top-list version in Redis without asking for it on every request:
// every change of the first 100 places is published by the script that makes it, and a
// thread of its own listens (SUBSCRIBE), so a ranklist request answered from the cached
// top list costs no trip to Redis at all. The version it knows counts as current only
// while Redis has been heard from lately (it is pinged four times a second); otherwise,
// and until the subscription is up, the caller asks Redis as before.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "server/RedisPipeline.h"

namespace sd::board {

class RedisVersionWatch {
public:
    /// `readVersion` asks Redis for the version (on the watch's thread, once subscribed);
    /// nullopt when it could not.
    RedisVersionWatch(RedisAddress address, std::string channel, int timeoutMs,
                      std::function<std::optional<std::uint64_t>()> readVersion);
    ~RedisVersionWatch();
    RedisVersionWatch(const RedisVersionWatch&) = delete;
    RedisVersionWatch& operator=(const RedisVersionWatch&) = delete;

    /// The version, while it is known to be current.
    std::optional<std::uint64_t> current() const;
    /// A version seen in a reply: the known one never goes back.
    void saw(std::uint64_t version);

private:
    void loop();
    void listen();

    RedisAddress address_;
    std::string channel_;
    int timeoutMs_;
    std::function<std::optional<std::uint64_t>()> readVersion_;
    std::atomic<std::uint64_t> version_{0};
    std::atomic<std::int64_t> heardAtMs_{-1};  // steady clock; -1: not listening
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace sd::board
