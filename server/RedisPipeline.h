#pragma once
// A few Redis connections shared by every request thread. On each, the commands waiting for
// it go out in one write and their replies are read in order (pipelining), by one of the
// waiting threads: many requests cost one round trip, not one each. A connection that fails
// or times out fails the commands in flight on it and is opened again for the next.
#include <hiredis.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sd::board {

struct RedisReplyDeleter {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string password;
    int db = 0;

    /// redis://[:password@]host[:port][/db]. Throws std::runtime_error.
    static RedisAddress parse(const std::string& url);
    std::string text() const { return host + ":" + std::to_string(port); }
};

class RedisPipeline {
public:
    /// `timeoutMs`: how long a reply may take before the connection counts as lost.
    RedisPipeline(RedisAddress address, int connections, int timeoutMs);
    ~RedisPipeline();
    RedisPipeline(const RedisPipeline&) = delete;
    RedisPipeline& operator=(const RedisPipeline&) = delete;

    /// Sends one command and waits for its reply (an error reply is a reply). Throws
    /// StoreUnavailable when the connection failed or timed out: the command may or may
    /// not have run.
    RedisReply call(const std::vector<std::string_view>& args);

    /// A connection of its own (authenticated, database selected), for start-up work.
    /// Throws StoreUnavailable.
    static redisContext* connect(const RedisAddress& address, int timeoutMs);

private:
    struct Lane;
    std::vector<std::unique_ptr<Lane>> lanes_;
    RedisAddress address_;
    int timeoutMs_;
};

}  // namespace sd::board
