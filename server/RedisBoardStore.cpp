#include "server/RedisBoardStore.h"

#include <hiredis.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace sd::board {
namespace {

// KEYS: 1 names, 2 tokens, 3 rank, 4 next id, 5 next seq, 6 top version.
const char* kRegisterScript = R"(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 1 then return -1 end
local id = redis.call('INCR', KEYS[4])
local seq = redis.call('INCR', KEYS[5])
redis.call('HSET', KEYS[1], ARGV[1], string.format('%d 0 %d', id, seq))
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
local member = string.format('%016x', seq) .. ARGV[1]
redis.call('ZADD', KEYS[3], 0, member)
if redis.call('ZRANK', KEYS[3], member) < 100 then redis.call('INCR', KEYS[6]) end
return id
)";

const char* kSubmitScript = R"(
local rec = redis.call('HGET', KEYS[1], ARGV[1])
if not rec then return -1 end
local id, best, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
local score = tonumber(ARGV[2])
if score <= tonumber(best) then return 0 end
local old = string.format('%016x', tonumber(seq)) .. ARGV[1]
local oldRank = redis.call('ZRANK', KEYS[3], old)
redis.call('ZREM', KEYS[3], old)
local nseq = redis.call('INCR', KEYS[5])
local member = string.format('%016x', nseq) .. ARGV[1]
redis.call('ZADD', KEYS[3], -score, member)
redis.call('HSET', KEYS[1], ARGV[1], id .. string.format(' %d %d', score, nseq))
local newRank = redis.call('ZRANK', KEYS[3], member)
if (oldRank and oldRank < 100) or newRank < 100 then redis.call('INCR', KEYS[6]) end
return 1
)";

const char* kStandingScript = R"(
local rec = redis.call('HGET', KEYS[1], ARGV[1])
if not rec then return false end
local id, score, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
local rank = redis.call('ZRANK', KEYS[3], string.format('%016x', tonumber(seq)) .. ARGV[1])
return {id, score, rank}
)";

const char* kTopScript = R"(
local out = {redis.call('GET', KEYS[6]) or '0'}
local members = redis.call('ZRANGE', KEYS[3], 0, tonumber(ARGV[1]) - 1)
for i = 1, #members do
  local name = string.sub(members[i], 17)
  local id, score = string.match(redis.call('HGET', KEYS[1], name), '^(%d+) (%d+) ')
  out[#out + 1] = id
  out[#out + 1] = name
  out[#out + 1] = score
end
return out
)";

struct ReplyDeleter {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string password;
    int db = 0;
};

RedisAddress parseUrl(const std::string& url) {
    auto bad = [&] {
        return std::runtime_error("--redis：无法识别的地址（应为 redis://主机:端口/库号）");
    };
    const std::string scheme = "redis://";
    if (url.compare(0, scheme.size(), scheme) != 0) throw bad();
    std::string rest = url.substr(scheme.size());
    RedisAddress a;
    if (auto at = rest.rfind('@'); at != std::string::npos) {
        std::string auth = rest.substr(0, at);
        rest = rest.substr(at + 1);
        auto colon = auth.find(':');
        a.password = colon == std::string::npos ? auth : auth.substr(colon + 1);
    }
    std::string hostPort = rest;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        hostPort = rest.substr(0, slash);
        std::string db = rest.substr(slash + 1);
        if (!db.empty()) {
            if (db.find_first_not_of("0123456789") != std::string::npos || db.size() > 4)
                throw bad();
            a.db = std::stoi(db);
        }
    }
    if (auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        std::string port = hostPort.substr(colon + 1);
        hostPort = hostPort.substr(0, colon);
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos)
            throw bad();
        a.port = std::stoi(port);
        if (a.port < 1 || a.port > 65535) throw bad();
    }
    if (!hostPort.empty()) a.host = hostPort;
    return a;
}

std::string_view text(const redisReply* r) {
    return {r->str, r->len};
}

}  // namespace

struct RedisBoardStore::Impl {
    explicit Impl(const Options& o) : address(parseUrl(o.url)), maxConnections(o.maxConnections) {
        for (const char* k : {"names", "tokens", "rank", "next_id", "next_seq", "top_version"})
            keys.push_back(o.keyPrefix + k);
    }
    ~Impl() {
        for (redisContext* c : idle) redisFree(c);
    }

    redisContext* connect();

    // A connection borrowed from the pool; a connection that failed is dropped, not returned.
    class Lease {
    public:
        explicit Lease(Impl& impl) : impl_(impl), ctx_(impl.acquire()) {}
        ~Lease() { impl_.release(ctx_, broken_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Reply run(const std::vector<std::string_view>& args);
        Reply script(const std::string& sha, const char* source,
                     const std::vector<std::string_view>& args);

    private:
        Impl& impl_;
        redisContext* ctx_;
        bool broken_ = false;
    };

    redisContext* acquire();
    void release(redisContext* c, bool broken);

    RedisAddress address;
    std::size_t maxConnections;
    std::vector<std::string> keys;
    std::string registerSha, submitSha, standingSha, topSha;

    std::mutex mutex;
    std::condition_variable freed;
    std::vector<redisContext*> idle;
    std::size_t open = 0;
};

redisContext* RedisBoardStore::Impl::connect() {
    timeval tv{2, 0};
    redisContext* c = redisConnectWithTimeout(address.host.c_str(), address.port, tv);
    auto failWith = [&](const std::string& why) {
        if (c) redisFree(c);
        throw StoreUnavailable("Redis " + address.host + ":" + std::to_string(address.port) + "：" +
                               why);
    };
    if (!c || c->err) failWith(c ? c->errstr : "无法连接");
    redisSetTimeout(c, tv);
    auto simple = [&](std::vector<std::string> args) {
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (auto& a : args) argv.push_back(a.data()), lens.push_back(a.size());
        Reply r(static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data())));
        if (!r) failWith(c->errstr);
        if (r->type == REDIS_REPLY_ERROR)
            failWith(std::string(args[0]) + " 失败：" + std::string(text(r.get())));
    };
    if (!address.password.empty()) simple({"AUTH", address.password});
    if (address.db != 0) simple({"SELECT", std::to_string(address.db)});
    return c;
}

redisContext* RedisBoardStore::Impl::acquire() {
    {
        std::unique_lock lock(mutex);
        freed.wait(lock, [this] { return !idle.empty() || open < maxConnections; });
        if (!idle.empty()) {
            redisContext* c = idle.back();
            idle.pop_back();
            return c;
        }
        ++open;
    }
    try {
        return connect();
    } catch (...) {
        std::lock_guard lock(mutex);
        --open;
        freed.notify_one();
        throw;
    }
}

void RedisBoardStore::Impl::release(redisContext* c, bool broken) {
    {
        std::lock_guard lock(mutex);
        if (broken) {
            redisFree(c);
            --open;
        } else {
            idle.push_back(c);
        }
    }
    freed.notify_one();
}

Reply RedisBoardStore::Impl::Lease::run(const std::vector<std::string_view>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    argv.reserve(args.size());
    lens.reserve(args.size());
    for (auto a : args) argv.push_back(a.data()), lens.push_back(a.size());
    Reply r(static_cast<redisReply*>(
        redisCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), lens.data())));
    if (!r) {
        broken_ = true;
        throw StoreUnavailable(std::string("Redis：") + ctx_->errstr);
    }
    return r;
}

// Runs a script by its hash; a Redis that restarted has forgotten it, so send it again.
Reply RedisBoardStore::Impl::Lease::script(const std::string& sha, const char* source,
                                           const std::vector<std::string_view>& args) {
    std::vector<std::string_view> full = {"EVALSHA", sha, "6"};
    for (const auto& k : impl_.keys) full.push_back(k);
    full.insert(full.end(), args.begin(), args.end());
    Reply r = run(full);
    if (r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT")) {
        full[0] = "EVAL";
        full[1] = source;
        r = run(full);
    }
    if (r->type == REDIS_REPLY_ERROR)
        throw StoreUnavailable("Redis 脚本失败：" + std::string(text(r.get())));
    return r;
}

RedisBoardStore::RedisBoardStore(const Options& options) : impl_(std::make_unique<Impl>(options)) {
    try {
        Impl::Lease lease(*impl_);
        auto load = [&](const char* src) {
            Reply r = lease.run({"SCRIPT", "LOAD", src});
            if (r->type != REDIS_REPLY_STRING) throw StoreUnavailable("SCRIPT LOAD 失败");
            return std::string(text(r.get()));
        };
        impl_->registerSha = load(kRegisterScript);
        impl_->submitSha = load(kSubmitScript);
        impl_->standingSha = load(kStandingScript);
        impl_->topSha = load(kTopScript);
        // Acknowledged scores survive a crash of Redis only with an fsync per write.
        Reply r = lease.run({"CONFIG", "GET", "appendfsync"});
        if (r->type == REDIS_REPLY_ARRAY && r->elements == 2 && text(r->element[1]) != "always")
            Log::write("注意：Redis 的 appendfsync 不是 always，已确认的分数在断电时可能丢失");
        r = lease.run({"CONFIG", "GET", "appendonly"});
        if (r->type == REDIS_REPLY_ARRAY && r->elements == 2 && text(r->element[1]) != "yes")
            Log::write("注意：Redis 未开启 appendonly，已确认的分数在重启后可能丢失");
    } catch (const StoreUnavailable& e) {
        throw std::runtime_error(e.what());
    }
}

RedisBoardStore::~RedisBoardStore() = default;

Registration RedisBoardStore::registerName(std::string_view name, const TokenHash& tokenHash) {
    try {
        Impl::Lease lease(*impl_);
        std::string_view hash(reinterpret_cast<const char*>(tokenHash.data()), tokenHash.size());
        Reply r = lease.script(impl_->registerSha, kRegisterScript, {name, hash});
        if (r->type != REDIS_REPLY_INTEGER) return {Outcome::StorageFailed, 0};
        if (r->integer < 0) return {Outcome::NameTaken, 0};
        return {Outcome::Ok, static_cast<std::uint64_t>(r->integer)};
    } catch (const StoreUnavailable& e) {
        Log::write("排行榜写入失败：", e.what());
        return {Outcome::StorageFailed, 0};
    }
}

Outcome RedisBoardStore::submitScore(std::string_view name, std::int32_t score,
                                     const TokenHash* tokenHash) {
    try {
        Impl::Lease lease(*impl_);
        if (tokenHash) {
            // Tokens never change once given, so checking before the script cannot race.
            Reply r = lease.run({"HGET", impl_->keys[1], name});
            if (r->type == REDIS_REPLY_NIL) return Outcome::UnknownName;
            if (r->type != REDIS_REPLY_STRING || r->len != sizeof(TokenHash))
                return Outcome::StorageFailed;
            TokenHash stored;
            std::memcpy(stored.data(), r->str, stored.size());
            if (!Token::sameHash(stored, *tokenHash)) return Outcome::CheckFailed;
        }
        std::string s = std::to_string(score);
        Reply r = lease.script(impl_->submitSha, kSubmitScript, {name, s});
        if (r->type != REDIS_REPLY_INTEGER) return Outcome::StorageFailed;
        return r->integer < 0 ? Outcome::UnknownName : Outcome::Ok;
    } catch (const StoreUnavailable& e) {
        Log::write("排行榜写入失败：", e.what());
        return Outcome::StorageFailed;
    }
}

std::optional<Standing> RedisBoardStore::standing(std::string_view name) {
    Impl::Lease lease(*impl_);
    Reply r = lease.script(impl_->standingSha, kStandingScript, {name});
    if (r->type == REDIS_REPLY_NIL) return std::nullopt;
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 3)
        throw StoreUnavailable("Redis：意外的回答");
    Standing s;
    s.row.id = std::stoull(std::string(text(r->element[0])));
    s.row.name = std::string(name);
    s.row.score = std::stoi(std::string(text(r->element[1])));
    s.place = static_cast<std::uint64_t>(r->element[2]->integer);
    return s;
}

TopList RedisBoardStore::top(std::size_t limit) {
    Impl::Lease lease(*impl_);
    std::string l = std::to_string(limit);
    Reply r = lease.script(impl_->topSha, kTopScript, {l});
    if (r->type != REDIS_REPLY_ARRAY || r->elements % 3 != 1)
        throw StoreUnavailable("Redis：意外的回答");
    TopList t;
    t.version = std::stoull(std::string(text(r->element[0])));
    for (std::size_t i = 1; i + 2 < r->elements; i += 3) {
        t.rows.push_back({std::stoull(std::string(text(r->element[i]))),
                          std::string(text(r->element[i + 1])),
                          std::stoi(std::string(text(r->element[i + 2])))});
    }
    return t;
}

std::uint64_t RedisBoardStore::topVersion() {
    Impl::Lease lease(*impl_);
    Reply r = lease.run({"GET", impl_->keys[5]});
    if (r->type == REDIS_REPLY_NIL) return 0;
    if (r->type != REDIS_REPLY_STRING) throw StoreUnavailable("Redis：意外的回答");
    return std::stoull(std::string(text(r.get())));
}

std::uint64_t RedisBoardStore::size() {
    Impl::Lease lease(*impl_);
    Reply r = lease.run({"HLEN", impl_->keys[0]});
    if (r->type != REDIS_REPLY_INTEGER) throw StoreUnavailable("Redis：意外的回答");
    return static_cast<std::uint64_t>(r->integer);
}

void RedisBoardStore::close() {}

}  // namespace sd::board
