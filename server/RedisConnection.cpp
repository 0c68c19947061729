/*
 * Sends Redis commands over one socket and gives each reply to its callback. call() formats a
 * command into out_ and queues its callback in pending_; flush() moves the text to writing_ and
 * writes it, and read() matches the parsed replies to pending_ by position alone. Text and
 * callbacks must therefore be queued in the same order. Errors end in fail(), which resets the
 * state and bumps generation_, so that connect, read and write completions of the old socket
 * return without acting.
 */
#include "server/RedisConnection.h"

#include <utility>  // before Asio: its coroutine header needs std::exchange

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>

namespace sd::board {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
}

RedisConnection::RedisConnection(asio::io_context& loop, RedisAddress address, int timeoutMs)
    : loop_(loop),
      address_(std::move(address)),
      timeout_(timeoutMs),
      socket_(loop),
      timer_(loop),
      in_(kReadChunk),
      reader_(nullptr, redisReaderFree) {
    // Resolved once: the address does not move while the server runs.
    tcp::resolver resolver(loop);
    // A failed lookup does not throw here: endpoints_ stays empty, and connect() then fails the
    // waiting commands.
    boost::system::error_code ec;
    for (const auto& e : resolver.resolve(address_.host, std::to_string(address_.port), ec))
        endpoints_.push_back(e.endpoint());
}

RedisConnection::~RedisConnection() {
    boost::system::error_code ignored;
    socket_.close(ignored);
    timer_.cancel();
}

// RESP: *N, then $len and the bytes of each argument.
template <class Args>
void RedisConnection::append(const Args& args) {
    // Lengths count bytes, so arguments may hold any data: {"GET", "k"} becomes
    // *2\r\n$3\r\nGET\r\n$1\r\nk\r\n. The bytes are copied into out_, so the caller's views need
    // to last only until call() returns.
    out_ += '*';
    out_ += std::to_string(args.size());
    out_ += "\r\n";
    for (std::string_view a : args) {
        out_ += '$';
        out_ += std::to_string(a.size());
        out_ += "\r\n";
        out_.append(a.data(), a.size());
        out_ += "\r\n";
    }
}

void RedisConnection::call(std::initializer_list<std::string_view> args, Callback done) {
    append(args);
    enqueue(std::move(done));
}

void RedisConnection::call(const std::vector<std::string_view>& args, Callback done) {
    append(args);
    enqueue(std::move(done));
}

// The time is taken here, so the time-out also covers connecting and waiting for a write. No flush
// is asked for while connecting or writing, because the completion handler of either calls flush()
// itself.
void RedisConnection::enqueue(Callback done) {
    pending_.push_back({std::move(done), Clock::now()});
    armTimer();
    if (state_ == State::Closed) return connect();
    if (state_ == State::Open && writing_.empty()) flushSoon();
}

// Not written at once: the other requests that arrived in this turn of the loop are still
// to be read, and their commands go out in the same write.
void RedisConnection::flushSoon() {
    if (flushPosted_) return;
    flushPosted_ = true;
    asio::post(loop_, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        flushPosted_ = false;
        if (state_ == State::Open) flush();
    });
}

void RedisConnection::connect() {
    state_ = State::Connecting;
    if (endpoints_.empty()) return fail("Redis " + address_.text() + "：无法解析地址");
    reader_.reset(redisReaderCreate());
    // The connection's own commands go first, ahead of everything queued meanwhile.
    std::string queued = std::move(out_);
    out_.clear();
    // A null reply means fail() is already handing out the error, so only an error reply from
    // Redis starts a failure here.
    auto check = [this](RedisReply r, const std::string&) {
        if (r && r->type == REDIS_REPLY_ERROR)
            fail("Redis " + address_.text() + "：" + std::string(r->str, r->len));
    };
    std::deque<Pending> first;
    if (!address_.password.empty()) {
        append(std::initializer_list<std::string_view>{"AUTH", address_.password});
        first.push_back({check, Clock::now()});
    }
    if (address_.db != 0) {
        std::string db = std::to_string(address_.db);
        append(std::initializer_list<std::string_view>{"SELECT", db});
        first.push_back({check, Clock::now()});
    }
    out_ += queued;
    // Put in front to match the order in out_: with a password, db 2 and one waiting GET, replies
    // are taken as AUTH, SELECT, GET.
    pending_.insert(pending_.begin(), std::make_move_iterator(first.begin()),
                    std::make_move_iterator(first.end()));
    const std::uint64_t gen = generation_;
    asio::async_connect(socket_, endpoints_,
                        [this, gen](const boost::system::error_code& ec, const tcp::endpoint&) {
                            if (gen != generation_) return;
                            if (ec) return fail("Redis " + address_.text() + "：" + ec.message());
                            socket_.set_option(tcp::no_delay(true));
                            state_ = State::Open;
                            flush();
                        });
}

void RedisConnection::flush() {
    if (out_.empty() || !writing_.empty()) return;
    // writing_ must not change while the write runs, so new commands gather in out_ until the
    // completion flushes them.
    writing_.swap(out_);
    ++writesStarted_;
    const std::uint64_t gen = generation_;
    asio::async_write(socket_, asio::buffer(writing_),
                      [this, gen](const boost::system::error_code& ec, std::size_t) {
                          if (gen != generation_) return;
                          if (ec) return fail("Redis " + address_.text() + "：" + ec.message());
                          writing_.clear();
                          flush();
                      });
    read();
}

void RedisConnection::read() {
    // One read at a time, and none while no reply is awaited, so a connection that Redis closes
    // while idle is noticed only with the next command.
    if (reading_ || pending_.empty()) return;
    reading_ = true;
    const std::uint64_t gen = generation_;
    socket_.async_read_some(
        asio::buffer(in_), [this, gen](const boost::system::error_code& ec, std::size_t n) {
            if (gen != generation_) return;
            reading_ = false;
            if (ec) return fail("Redis " + address_.text() + "：" + ec.message());
            // One read may hold several replies or part of one; the reader keeps an unfinished
            // reply for the next read.
            if (redisReaderFeed(reader_.get(), in_.data(), n) != REDIS_OK)
                return fail("Redis " + address_.text() + "：无法解析的回答");
            for (;;) {
                void* r = nullptr;
                if (redisReaderGetReply(reader_.get(), &r) != REDIS_OK)
                    return fail("Redis " + address_.text() + "：无法解析的回答");
                if (!r) break;
                RedisReply reply(static_cast<redisReply*>(r));
                if (pending_.empty()) return fail("Redis " + address_.text() + "：多余的回答");
                Callback done = std::move(pending_.front().done);
                // Removed before the callback runs, because that may call close(), which runs
                // every callback still in pending_.
                pending_.pop_front();
                done(std::move(reply), {});
                if (gen != generation_) return;  // the callback closed the connection
            }
            // Nothing in flight: no timer, so a stopping loop is not held up by it.
            if (pending_.empty() && timerArmed_) timer_.cancel();
            read();
        });
}

// One timer follows the oldest command only. With a time-out of 1000 ms and commands queued at 0
// and 300, the first answered at 400, it fires at 1000, finds the front due at 1300 and is armed
// again for then.
void RedisConnection::armTimer() {
    if (timerArmed_ || pending_.empty()) return;
    timerArmed_ = true;
    timer_.expires_at(pending_.front().sent + timeout_);
    timer_.async_wait([this](const boost::system::error_code& ec) {
        timerArmed_ = false;
        if (ec) return armTimer();  // cancelled when all was answered; re-armed if more came
        if (!pending_.empty() && pending_.front().sent + timeout_ <= Clock::now())
            return fail("Redis " + address_.text() + "：回答超时");
        armTimer();
    });
}

void RedisConnection::fail(const std::string& why) {
    ++generation_;
    boost::system::error_code ignored;
    socket_.close(ignored);
    socket_ = tcp::socket(loop_);
    state_ = State::Closed;
    out_.clear();
    writing_.clear();
    reading_ = false;
    if (timerArmed_) timer_.cancel();  // re-armed for whatever comes next
    std::deque<Pending> failed;
    // Swapped out first, with the state already Closed, because a callback may issue a new
    // command, which then opens a new connection and fills a fresh pending_.
    failed.swap(pending_);
    for (auto& p : failed) p.done(nullptr, why);
}

void RedisConnection::close() {
    fail("Redis " + address_.text() + "：连接已关闭");
    timer_.cancel();
}

}  // namespace sd::board
