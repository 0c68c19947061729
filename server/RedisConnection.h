#pragma once
// One Redis connection driven by an Asio event loop, for the requests answered on that
// loop's thread: the commands of one turn of the loop are gathered and go out in one write
// once the handlers that were ready have run (and whatever comes while a write is under
// way goes out in the next), so Redis reads many commands at once and answers them in one
// write too; replies are read with hiredis's reply reader and handed back in order, on
// the same thread, with no lock and no hand-over between threads. Connects on first use
// (authenticating and selecting the database first); a connection that fails, or whose
// oldest reply is later than the time-out, fails every command in flight and is opened
// again for the next one. Used from its loop's thread only.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/RedisPipeline.h"

namespace sd::board {

class RedisConnection {
public:
    /// A reply, or null with `error` set when the connection failed (the command may or
    /// may not have run).
    using Callback = std::function<void(RedisReply reply, const std::string& error)>;

    RedisConnection(boost::asio::io_context& loop, RedisAddress address, int timeoutMs);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    void call(std::initializer_list<std::string_view> args, Callback done);
    void call(const std::vector<std::string_view>& args, Callback done);
    /// How many writes have started: a command called while this stays the same goes out in
    /// the same write (and so reaches Redis after everything the caller saw answered).
    std::uint64_t writesStarted() const { return writesStarted_; }
    /// Fails what is in flight and closes; the next call connects again.
    void close();

private:
    enum class State { Closed, Connecting, Open };
    struct Pending {
        Callback done;
        std::chrono::steady_clock::time_point sent;
    };
    template <class Args>
    void append(const Args& args);
    void enqueue(Callback done);
    void connect();
    void flush();
    void flushSoon();
    void read();
    void armTimer();
    void fail(const std::string& why);

    boost::asio::io_context& loop_;
    RedisAddress address_;
    std::chrono::milliseconds timeout_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    std::vector<boost::asio::ip::tcp::endpoint> endpoints_;
    State state_ = State::Closed;
    std::string out_;      // formatted, not yet written
    std::string writing_;  // being written
    bool reading_ = false;
    bool flushPosted_ = false;
    std::uint64_t writesStarted_ = 0;  // a flush waits at the end of the loop's queue
    bool timerArmed_ = false;
    std::vector<char> in_;
    std::deque<Pending> pending_;
    std::unique_ptr<redisReader, void (*)(redisReader*)> reader_;
    // Bumped by every failure: completions of an older connection see they are stale.
    std::uint64_t generation_ = 0;
    // Held by this connection only: a handler still queued on the loop once it is gone sees
    // it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sd::board
