/*
 * Runs the board's scripts by hash, gets Redis ready at start-up and takes back registrations that
 * were never confirmed. Start-up talks over a blocking connection of its own and fills the script
 * hashes and the clock offset before it starts the withdrawal thread, which reads the hashes
 * without a lock. Later work goes through the shared pipeline. Withdrawals are queued under a
 * mutex, and the thread lets go of it while it talks to Redis, so handing one over does not wait
 * for the network. A Redis failure stops start-up, while the thread puts the withdrawal back in
 * the queue or leaves the sweep to a later round.
 */
#include "server/RedisBoardStoreImpl.h"

#include <hiredis.h>

#include <chrono>

#include "engine/core/Log.h"
#include "server/NameRules.h"

namespace sd::board {

using namespace redis_board;

// Runs a script by its hash; a Redis that restarted has forgotten it, so send it again.
RedisReply RedisBoardStore::Impl::script(const std::string& sha, const char* source,
                                         std::initializer_list<std::string_view> args,
                                         std::size_t keyCount) {
    // Kept in a named string because the argument list holds only views, which must stay valid
    // until the last call below.
    const std::string count = std::to_string(keyCount);
    std::vector<std::string_view> full = {"EVALSHA", sha, count};
    // A smaller keyCount sends just the first keys, so the order of the key list matters: with 2,
    // a script gets the names and tokens keys, then its arguments. keyCount must not exceed the
    // list.
    full.insert(full.end(), keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keyCount));
    full.insert(full.end(), args.begin(), args.end());
    RedisReply r = pipeline.call(full);
    // NOSCRIPT means that nothing ran, so sending the script again cannot apply a change twice.
    // EVAL also makes Redis remember the source, so later calls by hash work again.
    if (r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT")) {
        full[0] = "EVAL";
        full[1] = source;
        r = pipeline.call(full);
    }
    if (r->type == REDIS_REPLY_ERROR)
        throw StoreUnavailable("Redis 脚本失败：" + std::string(text(r.get())));
    return r;
}

void RedisBoardStore::Impl::startUp() {
    redisContext* c = RedisPipeline::connect(address, options.timeoutMs);
    // Frees the connection on every way out, exceptions included. The lambdas and
    // foldExistingNames only borrow it.
    std::unique_ptr<redisContext, void (*)(redisContext*)> owned(c, redisFree);
    auto run = [&](std::vector<std::string_view> args) {
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (auto a : args) argv.push_back(a.data()), lens.push_back(a.size());
        RedisReply r(static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data())));
        // No reply at all means the connection failed. An error reply is handed back instead, so
        // that the loop below can recognise LOADING.
        if (!r) throw StoreUnavailable(std::string("Redis：") + c->errstr);
        return r;
    };
    // A Redis that has just started answers "LOADING" until its data is back in memory.
    auto waitUntil = std::chrono::steady_clock::now() + std::chrono::seconds(options.loadWaitSeconds);
    bool told = false;
    for (;;) {
        RedisReply r = run({"EXISTS", keys[kNames]});
        if (r->type != REDIS_REPLY_ERROR) break;
        if (!text(r.get()).starts_with("LOADING"))
            throw StoreUnavailable("Redis：" + std::string(text(r.get())));
        // Checked only after a refused attempt, so Redis is asked at least once even with a wait
        // of 0 seconds.
        if (std::chrono::steady_clock::now() > waitUntil)
            throw StoreUnavailable("Redis 载入数据超时（" +
                                   std::to_string(options.loadWaitSeconds) + " 秒）");
        if (!told) Log::write("Redis 正在载入数据，等待它完成……");
        told = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    auto load = [&](const char* src) {
        RedisReply r = run({"SCRIPT", "LOAD", src});
        if (r->type != REDIS_REPLY_STRING)
            throw StoreUnavailable("SCRIPT LOAD 失败" +
                                   (r->type == REDIS_REPLY_ERROR ? "：" + std::string(text(r.get()))
                                                                 : std::string()));
        return std::string(text(r.get()));
    };
    registerSha = load(kRegisterScript);
    confirmSha = load(kConfirmScript.c_str());
    sweepSha = load(kSweepScript.c_str());
    withdrawSha = load(kWithdrawScript);
    submitSha = load(kSubmitScript);
    standingSha = load(kStandingScript);
    topSha = load(kTopScript);
    rateSha = load(kRateScript);
    // Registration deadlines are in Redis's time.
    std::int64_t before = systemMs();
    RedisReply t = run({"TIME"});
    std::int64_t after = systemMs();
    if (t->type == REDIS_REPLY_ARRAY && t->elements == 2) {
        std::int64_t redisMs = static_cast<std::int64_t>(toNumber(text(t->element[0]))) * 1000 +
                               static_cast<std::int64_t>(toNumber(text(t->element[1]))) / 1000;
        // Redis's clock is compared with the middle of the round trip, which keeps the error
        // within half of it. With before 10000, after 10040 and Redis at 10520, the offset is 500.
        // Without a usable TIME reply it stays 0.
        clockOffsetMs = redisMs - (before + after) / 2;
    }
    // Acknowledged scores survive a crash of Redis only with an fsync per write.
    RedisReply r = run({"CONFIG", "GET", "appendfsync"});
    if (r->type == REDIS_REPLY_ARRAY && r->elements == 2 && text(r->element[1]) != "always")
        Log::write("注意：Redis 的 appendfsync 不是 always，已确认的分数在断电时可能丢失");
    r = run({"CONFIG", "GET", "appendonly"});
    if (r->type == REDIS_REPLY_ARRAY && r->elements == 2 && text(r->element[1]) != "yes")
        Log::write("注意：Redis 未开启 appendonly，已确认的分数在重启后可能丢失");
    foldExistingNames(c);
    withdrawer = std::thread([this] { withdrawLoop(); });
    watch = std::make_unique<RedisVersionWatch>(address, keys[kTopVersion], options.timeoutMs,
                                                [this]() -> std::optional<std::uint64_t> {
                                                    // An outage becomes nullopt here, so the exception
                                                    // does not escape into the watch.
                                                    try {
                                                        return versionFrom(pipeline.call({"GET", keys[kTopVersion]}).get());
                                                    } catch (const StoreUnavailable&) {
                                                        return std::nullopt;
                                                    }
                                                });
}

// Boards stored before names were compared folded have names without a folded key: add
// theirs (the first name of a look-alike group keeps the key; the others keep working).
void RedisBoardStore::Impl::foldExistingNames(redisContext* c) {
    auto count = [&](const std::string& key) {
        RedisReply r(static_cast<redisReply*>(redisCommand(c, "HLEN %b", key.data(), key.size())));
        if (!r || r->type != REDIS_REPLY_INTEGER) throw StoreUnavailable("Redis：HLEN 失败");
        return r->integer;
    };
    // A new board has 0 of both and returns at once. Look-alikes share one key, so a board with
    // such a group stays below its count of names and is scanned at each start; HSETNX leaves the
    // keys already there alone.
    if (count(keys[kFolded]) >= count(keys[kNames])) return;
    Log::write("为已有的名字建立比较用的键……");
    std::string cursor = "0";
    do {
        RedisReply page(static_cast<redisReply*>(redisCommand(
            c, "HSCAN %b %b COUNT 1000", keys[kNames].data(), keys[kNames].size(), cursor.data(), cursor.size())));
        if (!page || page->type != REDIS_REPLY_ARRAY || page->elements != 2)
            throw StoreUnavailable("Redis：HSCAN 失败");
        // Copied, because the page that holds the cursor is freed before the next request uses it.
        // HSCAN may return a name twice, which HSETNX makes harmless.
        cursor = std::string(text(page->element[0]));
        const redisReply* items = page->element[1];
        std::size_t sent = 0;
        // The page is a flat list of field, value, field, value: with 4 elements, the names are at
        // 0 and 2.
        for (std::size_t i = 0; i + 1 < items->elements; i += 2) {
            std::string_view name = text(items->element[i]);
            std::string key = NameRules::foldKey(name);
            redisAppendCommand(c, "HSETNX %b %b %b", keys[kFolded].data(), keys[kFolded].size(), key.data(),
                               key.size(), name.data(), name.size());
            ++sent;
        }
        // Exactly one reply is read for each command queued; one left over would be taken for the
        // answer to the next HSCAN.
        for (std::size_t i = 0; i < sent; ++i) {
            void* r = nullptr;
            if (redisGetReply(c, &r) != REDIS_OK) throw StoreUnavailable("Redis：HSETNX 失败");
            freeReplyObject(r);
        }
    } while (cursor != "0");
}

void RedisBoardStore::Impl::withdrawLater(Withdrawal w) {
    {
        std::lock_guard lock(withdrawMutex);
        withdrawals.push_back(std::move(w));
    }
    withdrawWake.notify_all();
}

// Sweeps the unconfirmed registrations of every server now and then (and at once at the
// start), and keeps trying the withdrawals of this one until Redis answers: each is taken
// back once its deadline has passed, or found already gone.
void RedisBoardStore::Impl::withdrawLoop() {
    using Clock = std::chrono::steady_clock;
    auto nextSweep = Clock::now();
    std::unique_lock lock(withdrawMutex);
    for (;;) {
        withdrawWake.wait_until(lock, std::min(nextSweep, Clock::now() + std::chrono::milliseconds(500)),
                                [this] { return closing || !withdrawals.empty(); });
        if (closing) return;  // a confirmation whose answer never came is left as it is
        std::vector<Withdrawal> todo;
        // Takes the whole queue and leaves an empty one, which withdrawLater can fill while the
        // lock is released.
        todo.swap(withdrawals);
        lock.unlock();
        if (Clock::now() >= nextSweep) {
            nextSweep = Clock::now() + std::chrono::milliseconds(options.sweepMs);
            sweep();
        }
        std::vector<Withdrawal> again;
        for (auto& w : todo) {
            try {
                RedisReply r = script(withdrawSha, kWithdrawScript, {w.name, w.hash, w.key, w.deadline});
                // A reply of -2 keeps the withdrawal for another try; any other reply ends it.
                if (r->type == REDIS_REPLY_INTEGER && r->integer == -2) again.push_back(std::move(w));
                else if (r->type == REDIS_REPLY_INTEGER && r->integer == 1)
                    Log::write("已撤回一个未能确认的注册");
            } catch (const StoreUnavailable&) {
                // The script call throws before the move above can happen, so the withdrawal is
                // still whole here.
                again.push_back(std::move(w));
            }
        }
        lock.lock();
        // The lock is held again by now, as the queue and the next wait require.
        for (auto& w : again) withdrawals.push_back(std::move(w));
    }
}

void RedisBoardStore::Impl::sweep() {
    constexpr int kBatch = 100;
    const std::string batch = std::to_string(kBatch);
    try {
        // The cap of 100 rounds, at most 10000 registrations, lets the thread get back to its
        // withdrawals and notice closing.
        for (int round = 0; round < 100; ++round) {
            RedisReply r = script(sweepSha, kSweepScript.c_str(), {batch});
            if (r->type != REDIS_REPLY_INTEGER || r->integer == 0) return;
            Log::write("已撤回 ", r->integer, " 个未能确认的注册");
            // A batch that is not full means nothing more is due: 250 go as 100, 100 and 50, and
            // the third round is the last.
            if (r->integer < kBatch) return;
        }
    } catch (const StoreUnavailable&) {
        // Redis away: the next sweep, here or on another server, does it.
    }
}

}  // namespace sd::board
