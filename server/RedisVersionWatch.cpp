/*
 * Keeps a local copy of a version number that is published on a Redis channel. A thread of its own
 * runs loop(), which calls listen() again and again; each run holds one subscription, reads the
 * starting version once subscribed and passes published ones to saw(). current() works from two
 * atomics alone: version_, and heardAtMs_, the time of the last reply, which decides whether the
 * version is still given out.
 */
#include "server/RedisVersionWatch.h"

#include <poll.h>

#include <charconv>
#include <chrono>

#include "server/BoardStore.h"

namespace sd::board {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kPingMs = 250;
constexpr std::int64_t kFreshMs = 1000;  // heard from within this: current

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

std::string_view text(const redisReply* r) {
    return {r->str, r->len};
}

}  // namespace

RedisVersionWatch::RedisVersionWatch(RedisAddress address, std::string channel, int timeoutMs,
                                     std::function<std::optional<std::uint64_t>()> readVersion)
    : address_(std::move(address)),
      channel_(std::move(channel)),
      timeoutMs_(timeoutMs),
      readVersion_(std::move(readVersion)) {
    // Started in the body, when the members the thread uses are set.
    thread_ = std::thread([this] { loop(); });
}

RedisVersionWatch::~RedisVersionWatch() {
    // join() lasts until the thread next checks the flag, which a blocking connect or readVersion_
    // can delay.
    stopping_ = true;
    thread_.join();
}

std::optional<std::uint64_t> RedisVersionWatch::current() const {
    // The time is read before the version, and listen() stores them the other way round, so a
    // reader that sees a fresh time also sees the version stored before it.
    std::int64_t heard = heardAtMs_.load(std::memory_order_acquire);
    if (heard < 0 || nowMs() - heard > kFreshMs) return std::nullopt;
    return version_.load(std::memory_order_acquire);
}

void RedisVersionWatch::saw(std::uint64_t version) {
    std::uint64_t known = version_.load(std::memory_order_relaxed);
    // A failed exchange reloads known: with 8 to store over 7 while another thread stores 9, the
    // loop sees 9 and stops.
    while (version > known &&
           !version_.compare_exchange_weak(known, version, std::memory_order_acq_rel)) {
    }
}

void RedisVersionWatch::loop() {
    while (!stopping_) {
        listen();
        // Makes current() answer nullopt at once instead of after kFreshMs.
        heardAtMs_ = -1;
        // Redis away: try again shortly, without spinning.
        for (int i = 0; i < 4 && !stopping_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// One subscription, until its connection fails, goes quiet, or the watch stops.
void RedisVersionWatch::listen() {
    redisContext* c = nullptr;
    try {
        c = RedisPipeline::connect(address_, timeoutMs_);
    } catch (const StoreUnavailable&) {
        return;
    }
    std::unique_ptr<redisContext, void (*)(redisContext*)> owned(c, redisFree);
    auto send = [&](const char* command) {
        if (command[0] == 'S')
            redisAppendCommand(c, "SUBSCRIBE %b", channel_.data(), channel_.size());
        else
            redisAppendCommand(c, "PING");
        int done = 0;
        while (!done)
            if (redisBufferWrite(c, &done) != REDIS_OK) return false;
        return true;
    };
    if (!send("SUBSCRIBE")) return;
    bool subscribed = false;
    std::int64_t lastPing = nowMs(), lastReply = nowMs();
    while (!stopping_) {
        void* raw = nullptr;
        while (redisGetReplyFromReader(c, &raw) == REDIS_OK && raw) {
            RedisReply r(static_cast<redisReply*>(raw));
            raw = nullptr;
            lastReply = nowMs();
            // A PING on a subscribed connection is answered with a two-element array, so it passes
            // this check and refreshes heardAtMs_ below.
            if (r->type != REDIS_REPLY_ARRAY || r->elements < 2) continue;
            std::string_view kind = text(r->element[0]);
            if (kind == "subscribe") {
                // Everything published from here on arrives; what came before is in the key.
                auto v = readVersion_();
                if (!v) return;
                // Taken as it is, also when lower (a Redis that lost its data counts again).
                version_.store(*v, std::memory_order_release);
                subscribed = true;
            } else if (kind == "message" && r->elements == 3) {
                std::uint64_t v = 0;
                std::string_view t = text(r->element[2]);
                if (std::from_chars(t.data(), t.data() + t.size(), v).ec == std::errc()) saw(v);
            }
            if (subscribed) heardAtMs_.store(lastReply, std::memory_order_release);
        }
        if (c->err) return;
        std::int64_t now = nowMs();
        // Allows at least two ping intervals: a timeoutMs of 200 gives 500 ms, one of 2000 stays
        // 2000.
        if (now - lastReply > std::max<std::int64_t>(timeoutMs_, 2 * kPingMs)) return;  // gone quiet
        if (now - lastPing >= kPingMs) {
            if (!send("PING")) return;
            lastPing = now;
        }
        pollfd p{c->fd, POLLIN, 0};
        // Waits at most 50 ms, so stopping_ and the next ping are checked even when Redis sends
        // nothing; what is read here is parsed in the next round.
        int ready = ::poll(&p, 1, 50);
        if (ready < 0) continue;
        if (ready > 0 && redisBufferRead(c) != REDIS_OK) return;
    }
}

}  // namespace sd::board
