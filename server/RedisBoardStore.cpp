/*
 * Implements the shared leaderboard store on Redis for callers that can wait for an answer.
 * Uploads and look-ups run Lua scripts through Impl, and the redis_board readers decode the
 * replies. Uploads and the rate limit turn an unreachable Redis into a result, while reads and
 * imports let StoreUnavailable reach the caller. Imports and blocking registrations each use a
 * connection of their own.
 */
#include "server/RedisBoardStore.h"

#include <hiredis.h>

#include <boost/asio/io_context.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "server/RedisBoardReplies.h"
#include "server/RedisBoardScripts.h"
#include "server/RedisBoardStoreImpl.h"
#include "server/RedisBoardStoreLane.h"
#include "server/RedisPipeline.h"

namespace sd::board {

using namespace redis_board;

RedisBoardStore::RedisBoardStore(const Options& options) : impl_(std::make_unique<Impl>(options)) {
    try {
        impl_->startUp();
    } catch (const StoreUnavailable& e) {
        throw std::runtime_error(e.what());
    }
}

RedisBoardStore::~RedisBoardStore() = default;

Outcome RedisBoardStore::submitScore(std::string_view name, std::int32_t score,
                                     const TokenHash* tokenHash) {
    try {
        std::string s = std::to_string(score);
        // Stays empty for an unsigned upload, which the script takes as '' and applies without a
        // token check.
        std::string_view hash;
        if (tokenHash)
            hash = {reinterpret_cast<const char*>(tokenHash->data()), tokenHash->size()};
        RedisReply r = impl_->script(impl_->submitSha, kSubmitScript, {name, s, hash}, kBoardKeys);
        return uploadsFrom(r.get(), 1, impl_->watch.get()).front();
    } catch (const StoreUnavailable& e) {
        Log::write("排行榜写入失败：", e.what());
        return Outcome::StorageFailed;
    }
}

std::optional<Standing> RedisBoardStore::standing(std::string_view name) {
    // The temporary reply lives to the end of the full expression, long enough for standingFrom to
    // copy from it. nullopt means not on the board; a Redis failure throws instead.
    return standingFrom(impl_->script(impl_->standingSha, kStandingScript, {name}, kBoardKeys).get(), name)
        .standing;
}

TopList RedisBoardStore::top(std::size_t limit) {
    std::string l = std::to_string(limit);
    return topFrom(impl_->script(impl_->topSha, kTopScript, {l}, kBoardKeys).get());
}

std::uint64_t RedisBoardStore::topVersion() {
    return versionFrom(impl_->pipeline.call({"GET", impl_->keys[kTopVersion]}).get());
}

std::size_t RedisBoardStore::importNames(const std::vector<ImportedName>& names) {
    // 2500 names go out as scripts of 1000, 1000 and 500. The batch size also bounds the script's
    // unpack calls, which put up to two values per name on Lua's limited stack.
    constexpr std::size_t kPerScript = 1000, kInFlight = 8;
    redisContext* c = RedisPipeline::connect(impl_->address, impl_->options.timeoutMs * 10);
    std::unique_ptr<redisContext, void (*)(redisContext*)> owned(c, redisFree);
    const std::string count = std::to_string(impl_->keys.size());
    std::size_t stored = 0, sent = 0, answered = 0;
    // Reads the oldest outstanding reply, as Redis answers a connection in order. A throw leaves
    // earlier batches stored; a repeated import skips names already there and counts only the new
    // ones.
    auto collect = [&] {
        void* raw = nullptr;
        if (redisGetReply(c, &raw) != REDIS_OK) throw StoreUnavailable(std::string("Redis：") + c->errstr);
        RedisReply r(static_cast<redisReply*>(raw));
        if (r->type != REDIS_REPLY_INTEGER)
            throw StoreUnavailable("Redis 脚本失败：" +
                                   (r->type == REDIS_REPLY_ERROR ? std::string(text(r.get())) : std::string()));
        stored += static_cast<std::size_t>(r->integer);
        ++answered;
    };
    std::vector<std::string> scores;
    std::vector<const char*> argv;
    std::vector<std::size_t> lens;
    for (std::size_t at = 0; at < names.size(); at += kPerScript) {
        const std::size_t end = std::min(names.size(), at + kPerScript);
        scores.clear();
        // All score strings are made before argv takes pointers to them: a later push_back could
        // reallocate the vector and move the characters of short strings.
        for (std::size_t i = at; i < end; ++i) scores.push_back(std::to_string(names[i].score));
        argv.clear();
        lens.clear();
        auto arg = [&](std::string_view a) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        };
        arg("EVAL");
        arg(kImportScript);
        arg(count);
        for (const auto& k : impl_->keys) arg(k);
        for (std::size_t i = at; i < end; ++i) {
            const ImportedName& n = names[i];
            arg(n.name);
            arg({reinterpret_cast<const char*>(n.tokenHash.data()), n.tokenHash.size()});
            arg(n.foldKey);
            arg(scores[i - at]);
        }
        // hiredis copies the command into its output buffer here, so argv, lens and scores can be
        // reused for the next batch.
        if (redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK)
            throw StoreUnavailable("Redis：无法发送");
        // At 8 unanswered scripts one reply is read, leaving 7 before the next batch is added.
        if (++sent - answered >= kInFlight) collect();
    }
    while (answered < sent) collect();
    // A board read before the import is out of date: its version moved.
    try {
        // The names are stored by now, so a failure to read the version must not cost the caller
        // the count.
        impl_->watch->saw(topVersion());
    } catch (const StoreUnavailable&) {
    }
    return stored;
}

std::uint64_t RedisBoardStore::size() {
    // Counts name records, so a registration still unconfirmed is included although it is on no
    // list yet.
    RedisReply r = impl_->pipeline.call({"HLEN", impl_->keys[kNames]});
    if (r->type != REDIS_REPLY_INTEGER) throw StoreUnavailable("Redis：意外的回答");
    return static_cast<std::uint64_t>(r->integer);
}

std::optional<int> RedisBoardStore::takeShared(std::string_view bucket, std::string_view address,
                                               double rate, double burst) {
    std::string key = rateKey(impl_->options.keyPrefix, bucket, address);
    std::string r1 = std::to_string(rate), b1 = std::to_string(burst);
    try {
        RedisReply r = impl_->pipeline.call({"EVALSHA", impl_->rateSha, "1", key, r1, b1});
        // A restarted Redis has lost its cached scripts; EVAL carries the text and caches it again
        // for the next EVALSHA.
        if (r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT"))
            r = impl_->pipeline.call({"EVAL", kRateScript, "1", key, r1, b1});
        if (r->type == REDIS_REPLY_INTEGER) return static_cast<int>(r->integer);
    } catch (const StoreUnavailable&) {
    }
    return 0;  // the request fails on its own if Redis is away; never refuse on a guess
}

void RedisBoardStore::close() {}

// The lane's registration, on a loop and a connection of its own for this one call (the
// server registers on its event threads; this is for callers without one).
Registration RedisBoardStore::registerName(std::string_view name, std::string_view foldKey,
                                           const TokenHash& tokenHash) {
    boost::asio::io_context loop(1);
    // Remains the answer if the loop runs out of work before the callback has run. Declared
    // outside the lane's scope because that callback writes to it.
    Registration out{Outcome::StorageFailed, 0};
    {
        Lane lane(*impl_, loop);
        lane.registerName(name, foldKey, tokenHash, [&out](Registration r) { out = r; });
        loop.run();
    }
    return out;
}

std::unique_ptr<BoardStoreLane> RedisBoardStore::openLane(boost::asio::io_context& loop) {
    return std::make_unique<Lane>(*impl_, loop);
}

}  // namespace sd::board
