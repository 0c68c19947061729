#include "server/RedisBoardStore.h"

#include <hiredis.h>

#include <boost/asio/post.hpp>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "server/NameRules.h"
#include "server/BoardStoreLane.h"
#include "server/RedisConnection.h"
#include "server/RedisPipeline.h"
#include "server/RedisVersionWatch.h"

namespace sd::board {
namespace {

// KEYS: 1 names, 2 tokens, 3 rank, 4 next seq, 5 top version, 6 next id, 7 folded names,
// 8 unconfirmed registrations (a sorted set of names by the Redis time they expire), 9 the
// folded keys of the unconfirmed names. The scripts of uploads and reads use the first five
// only, and are sent only those.
//
// The next seq is also the board's version: every change of a name's record or place moves
// it (a new best takes a sequence number; confirming and taking back a name draw one), and
// look-ups are cached while it stays the same.
//
// A registration is stored in two steps. The first stores the name, and marks it
// unconfirmed until a confirm deadline; the second, sent once the server has the first
// reply, confirms it, and only then is the pilot told. A name whose confirmation never came
// (the reply was lost, the server gave up or died) is withdrawn by whichever server sweeps
// first after its deadline, so no name is left behind without the pilot holding its token.
//
// Registration: ARGV name, token hash, folded key, deadline, confirm deadline (Redis time,
// ms). The same registration sent again (same name and token) answers its id again, so a
// retry after a lost reply is safe; one that reaches Redis after its deadline changes
// nothing (-2), so a registration the server gave up on cannot be stored later behind its
// back.
const char* kRegisterScript = R"(
local rec = redis.call('HGET', KEYS[1], ARGV[1])
if rec then
  if redis.call('HGET', KEYS[2], ARGV[1]) == ARGV[2] then
    return tonumber(string.match(rec, '^(%d+) '))
  end
  return -1
end
if redis.call('HEXISTS', KEYS[7], ARGV[3]) == 1 then return -1 end
local t = redis.call('TIME')
if tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000) > tonumber(ARGV[4]) then return -2 end
local id = redis.call('INCR', KEYS[6])
local seq = redis.call('INCR', KEYS[4])
redis.call('HSET', KEYS[1], ARGV[1], string.format('%d 0 %d', id, seq))
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
redis.call('HSET', KEYS[7], ARGV[3], ARGV[1])
redis.call('ZADD', KEYS[8], tonumber(ARGV[5]), ARGV[1])
redis.call('HSET', KEYS[9], ARGV[1], ARGV[3])
return id
)";

// Takes back an unconfirmed registration (the confirm, the sweep): its marks go in any
// case; the name itself only while it holds no score (one that was used with its token,
// or by an unsigned upload, stays).
const std::string kUnregisterLua = R"(
local function unregister(name)
  local key = redis.call('HGET', KEYS[9], name)
  redis.call('ZREM', KEYS[8], name)
  redis.call('HDEL', KEYS[9], name)
  local rec = redis.call('HGET', KEYS[1], name)
  if not rec then return 0 end
  local id, best, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
  if tonumber(best) ~= 0 then return 0 end
  redis.call('ZREM', KEYS[3], string.format('%016x', tonumber(seq)) .. name)
  redis.call('HDEL', KEYS[1], name)
  redis.call('HDEL', KEYS[2], name)
  if key and redis.call('HGET', KEYS[7], key) == name then redis.call('HDEL', KEYS[7], key) end
  redis.call('INCR', KEYS[4])
  redis.call('PUBLISH', KEYS[5], redis.call('INCR', KEYS[5]))
  return 1
end
local function nowMs()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end
)";

// Confirms a registration: ARGV name, token hash. Its id; -1 when it is not (or no longer)
// there; -2 when its confirm deadline has passed (it is withdrawn there and then). Only a
// confirmed name goes on the board (with 0, placed by its registration): an unconfirmed one
// is on no list and in no look-up, so a name that is then withdrawn never showed. (One that
// an unsigned upload gave a score meanwhile is on the board already, with that score.)
const std::string kConfirmScript = kUnregisterLua + R"(
local rec = redis.call('HGET', KEYS[1], ARGV[1])
if not rec or redis.call('HGET', KEYS[2], ARGV[1]) ~= ARGV[2] then return -1 end
local id, best, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
local due = redis.call('ZSCORE', KEYS[8], ARGV[1])
if not due then return tonumber(id) end
if nowMs() > tonumber(due) then
  unregister(ARGV[1])
  return -2
end
redis.call('ZREM', KEYS[8], ARGV[1])
redis.call('HDEL', KEYS[9], ARGV[1])
if tonumber(best) == 0 then
  local member = string.format('%016x', tonumber(seq)) .. ARGV[1]
  redis.call('ZADD', KEYS[3], 0, member)
  redis.call('INCR', KEYS[4])
  if redis.call('ZRANK', KEYS[3], member) < 100 then
    redis.call('PUBLISH', KEYS[5], redis.call('INCR', KEYS[5]))
  end
end
return tonumber(id)
)";

// Withdraws up to ARGV[1] registrations whose confirm deadline has passed. Returns how
// many were looked at (the caller sweeps again while that is the whole batch).
const std::string kSweepScript = kUnregisterLua + R"(
local due = redis.call('ZRANGEBYSCORE', KEYS[8], '-inf', nowMs(), 'LIMIT', 0, tonumber(ARGV[1]))
for i = 1, #due do unregister(due[i]) end
return #due
)";

// Takes back a registration whose confirmation was sent but never answered (it may have been
// confirmed): ARGV name, token hash, folded key, the confirm deadline. Only once that
// deadline has passed (-2 before: a confirmation may still arrive), and only while the record
// is still that registration, untouched.
const char* kWithdrawScript = R"(
local t = redis.call('TIME')
if tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000) <= tonumber(ARGV[4]) then return -2 end
local rec = redis.call('HGET', KEYS[1], ARGV[1])
if not rec or redis.call('HGET', KEYS[2], ARGV[1]) ~= ARGV[2] then return 0 end
local id, best, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
if tonumber(best) ~= 0 then return 0 end
redis.call('ZREM', KEYS[3], string.format('%016x', tonumber(seq)) .. ARGV[1])
redis.call('HDEL', KEYS[1], ARGV[1])
redis.call('HDEL', KEYS[2], ARGV[1])
redis.call('ZREM', KEYS[8], ARGV[1])
redis.call('HDEL', KEYS[9], ARGV[1])
if redis.call('HGET', KEYS[7], ARGV[3]) == ARGV[1] then redis.call('HDEL', KEYS[7], ARGV[3]) end
redis.call('INCR', KEYS[4])
redis.call('PUBLISH', KEYS[5], redis.call('INCR', KEYS[5]))
return 1
)";

// Score uploads, applied in order and all at once: ARGV name, score and token hash ('' for
// an unsigned upload), three by three. Answers a result for each (-1 unknown name, -3 wrong
// token, 0 stored: not better than the best, 1 stored: a new best), then the new top-list
// version when the first 100 places changed, else 0 (so the server that made the change
// knows it at once; every change of the version is also published on a channel named as
// its key, see RedisVersionWatch).
//
// A name's new best takes the next sequence number, in the order the bests were reached
// (equal scores sort by it), as if each upload had come alone; a name sent twice moves
// once, to its better score. A best only rises, so a name that was among the first 100
// still is: the list changed exactly when the best new entry is among them, which its
// 100th place tells (read from the head of the set, a few steps, where the place of an
// entry deep in a large board takes a walk down the whole of it).
const char* kSubmitScript = R"(
local out, recs, moved, order = {}, {}, {}, 0
for i = 1, #ARGV, 3 do
  local name, score, hash = ARGV[i], tonumber(ARGV[i + 1]), ARGV[i + 2]
  local r = recs[name]
  if r == nil then
    local rec = redis.call('HGET', KEYS[1], name)
    r = false
    if rec then
      local id, best, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
      r = {id = id, best = tonumber(best), seq = tonumber(seq)}
    end
    recs[name] = r
  end
  if not r then
    out[#out + 1] = -1
  else
    if hash ~= '' and r.token == nil then r.token = redis.call('HGET', KEYS[2], name) or false end
    if hash ~= '' and r.token ~= hash then
      out[#out + 1] = -3
    elseif score <= r.best then
      out[#out + 1] = 0
    else
      order = order + 1
      r.best, r.order = score, order
      if not r.moved then
        r.moved = true
        moved[#moved + 1] = name
      end
      out[#out + 1] = 1
    end
  end
end
if #moved == 0 then
  out[#out + 1] = 0
  return out
end
table.sort(moved, function(a, b) return recs[a].order < recs[b].order end)
local base = redis.call('INCRBY', KEYS[4], #moved) - #moved
local gone, entries, records = {}, {}, {}
local lowScore, lowSeq
for k, name in ipairs(moved) do
  local r, seq = recs[name], base + k
  gone[#gone + 1] = string.format('%016x', r.seq) .. name
  entries[#entries + 1] = 0 - r.best
  entries[#entries + 1] = string.format('%016x', seq) .. name
  records[#records + 1] = name
  records[#records + 1] = r.id .. string.format(' %d %d', r.best, seq)
  if lowScore == nil or 0 - r.best < lowScore then lowScore, lowSeq = 0 - r.best, seq end
end
redis.call('ZREM', KEYS[3], unpack(gone))
redis.call('ZADD', KEYS[3], unpack(entries))
redis.call('HSET', KEYS[1], unpack(records))
local e = redis.call('ZRANGE', KEYS[3], 99, 99, 'WITHSCORES')
local top = #e == 0
if not top then
  local hs, hq = tonumber(e[2]), tonumber(string.sub(e[1], 1, 16), 16)
  top = lowScore < hs or (lowScore == hs and lowSeq <= hq)
end
if top then
  local v = redis.call('INCR', KEYS[5])
  redis.call('PUBLISH', KEYS[5], v)
  out[#out + 1] = v
else
  out[#out + 1] = 0
end
return out
)";

// An unconfirmed name (not on the board yet) is unknown.
// A look-up, with the board version it was read at: {id, score, place, version}, or
// {version} for a name that is not on the board.
const char* kStandingScript = R"(
local version = redis.call('GET', KEYS[4]) or '0'
local rec = redis.call('HGET', KEYS[1], ARGV[1])
if not rec then return {version} end
local id, score, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
local rank = redis.call('ZRANK', KEYS[3], string.format('%016x', tonumber(seq)) .. ARGV[1])
if not rank then return {version} end
return {id, score, rank, version}
)";

const char* kTopScript = R"(
local out = {redis.call('GET', KEYS[5]) or '0'}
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

// Stores names with their scores, for importNames: ARGV name, token hash, folded key and
// score, four by four. The record and the board entry are those a registration and one
// upload of that score leave (one sequence number: the names tie in the order given). A
// few commands for all the names at once. Returns how many were stored.
const char* kImportScript = R"(
local names, keys = {}, {}
for i = 1, #ARGV, 4 do
  names[#names + 1] = ARGV[i]
  keys[#keys + 1] = ARGV[i + 2]
end
local taken = redis.call('HMGET', KEYS[1], unpack(names))
local folded = redis.call('HMGET', KEYS[7], unpack(keys))
local fresh, seen = {}, {}
for k = 1, #names do
  if not taken[k] and not folded[k] and not seen[names[k]] and not seen[' ' .. keys[k]] then
    seen[names[k]], seen[' ' .. keys[k]] = true, true
    fresh[#fresh + 1] = k
  end
end
if #fresh == 0 then return 0 end
local id = redis.call('INCRBY', KEYS[6], #fresh) - #fresh
local seq = redis.call('INCRBY', KEYS[4], #fresh) - #fresh
local records, tokens, keyed, entries = {}, {}, {}, {}
for n, k in ipairs(fresh) do
  local i = 4 * k - 3
  local name, score = ARGV[i], tonumber(ARGV[i + 3])
  records[#records + 1] = name
  records[#records + 1] = string.format('%d %d %d', id + n, score, seq + n)
  tokens[#tokens + 1] = name
  tokens[#tokens + 1] = ARGV[i + 1]
  keyed[#keyed + 1] = ARGV[i + 2]
  keyed[#keyed + 1] = name
  entries[#entries + 1] = 0 - score
  entries[#entries + 1] = string.format('%016x', seq + n) .. name
end
redis.call('HSET', KEYS[1], unpack(records))
redis.call('HSET', KEYS[2], unpack(tokens))
redis.call('HSET', KEYS[7], unpack(keyed))
redis.call('ZADD', KEYS[3], unpack(entries))
redis.call('PUBLISH', KEYS[5], redis.call('INCR', KEYS[5]))
return #fresh
)";

// A token bucket shared by every server on this Redis: KEYS[1] the bucket, ARGV rate and
// burst. Returns 0, or the seconds to wait. Buckets are kept out of the append-only file
// (they are worth nothing after a restart, and must not cost reads an fsync).
const char* kRateScript = R"(
redis.set_repl(redis.REPL_NONE)
local t = redis.call('TIME')
local now = tonumber(t[1]) + tonumber(t[2]) / 1000000
local rate, burst = tonumber(ARGV[1]), tonumber(ARGV[2])
local b = redis.call('HMGET', KEYS[1], 'n', 't')
local n = burst
if b[1] then n = math.min(burst, tonumber(b[1]) + math.max(0, now - tonumber(b[2])) * rate) end
local wait = 0
if n >= 1 then n = n - 1 else wait = math.max(1, math.ceil((1 - n) / rate)) end
redis.call('HSET', KEYS[1], 'n', tostring(n), 't', tostring(now))
redis.call('EXPIRE', KEYS[1], math.ceil(burst / rate) + 1)
return wait
)";

const std::string kRegisterScriptText = kRegisterScript;
const std::string kStandingScriptText = kStandingScript;
const std::string kTopScriptText = kTopScript;
const std::string kSubmitScriptText = kSubmitScript;

// Where each key is in Impl::keys (KEYS[i + 1] in the scripts).
enum Key : std::size_t {
    kNames, kTokens, kRank, kNextSeq, kTopVersion, kNextId, kFolded, kUnconfirmed, kUnconfirmedKeys,
    kKeyCount
};
// The keys of the uploads' and the reads' scripts: the first ones.
constexpr std::size_t kBoardKeys = kTopVersion + 1;
// Moved by every change of a name's record or place (see the scripts).
constexpr std::size_t kBoardVersion = kNextSeq;

std::string_view text(const redisReply* r) {
    return {r->str, r->len};
}

std::int64_t systemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t toNumber(std::string_view t) {
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) throw StoreUnavailable("Redis：意外的回答");
    return v;
}

// What the replies mean; the same for the blocking and the event-loop side. Throw
// StoreUnavailable for a reply of the wrong shape.
struct LookedUp {
    std::optional<Standing> standing;  // nullopt: not on the board
    std::uint64_t version = 0;         // the board version it was read at
};

LookedUp standingFrom(const redisReply* r, std::string_view name) {
    const bool known = r->type == REDIS_REPLY_ARRAY && r->elements == 4;
    if (r->type != REDIS_REPLY_ARRAY || (r->elements != 1 && !known) ||
        (known && r->element[2]->type != REDIS_REPLY_INTEGER))
        throw StoreUnavailable("Redis：意外的回答");
    LookedUp out;
    out.version = toNumber(text(r->element[r->elements - 1]));
    if (!known) return out;
    Standing s;
    s.row.id = toNumber(text(r->element[0]));
    s.row.name = std::string(name);
    s.row.score = static_cast<std::int32_t>(toNumber(text(r->element[1])));
    s.place = static_cast<std::uint64_t>(r->element[2]->integer);
    out.standing = std::move(s);
    return out;
}

TopList topFrom(const redisReply* r) {
    if (r->type != REDIS_REPLY_ARRAY || r->elements % 3 != 1)
        throw StoreUnavailable("Redis：意外的回答");
    TopList t;
    t.version = toNumber(text(r->element[0]));
    t.rows.reserve(r->elements / 3);
    for (std::size_t i = 1; i + 2 < r->elements; i += 3) {
        t.rows.push_back({toNumber(text(r->element[i])), std::string(text(r->element[i + 1])),
                          static_cast<std::int32_t>(toNumber(text(r->element[i + 2])))});
    }
    return t;
}

std::uint64_t versionFrom(const redisReply* r) {
    if (r->type == REDIS_REPLY_NIL) return 0;
    if (r->type != REDIS_REPLY_STRING) throw StoreUnavailable("Redis：意外的回答");
    return toNumber(text(r));
}

// The outcomes of `count` uploads sent in one script; every one failed when the reply is
// not theirs.
std::vector<Outcome> uploadsFrom(const redisReply* r, std::size_t count, RedisVersionWatch* watch) {
    std::vector<Outcome> out(count, Outcome::StorageFailed);
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != count + 1) return out;
    for (std::size_t i = 0; i <= count; ++i)
        if (r->element[i]->type != REDIS_REPLY_INTEGER) return out;
    for (std::size_t i = 0; i < count; ++i) {
        const long long v = r->element[i]->integer;
        out[i] = v == -1 ? Outcome::UnknownName : v == -3 ? Outcome::CheckFailed : Outcome::Ok;
    }
    if (watch && r->element[count]->integer > 0)
        watch->saw(static_cast<std::uint64_t>(r->element[count]->integer));
    return out;
}

std::string rateKey(const std::string& prefix, std::string_view bucket, std::string_view address) {
    std::string key = prefix;
    key += "limit:";
    key += bucket;
    key += ':';
    key += address;
    return key;
}

// A registration whose outcome the pilot never learnt, to be taken back.
struct Withdrawal {
    std::string name, hash, key, deadline;
};

}  // namespace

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
                      std::initializer_list<std::string_view> args, std::size_t keyCount = kKeyCount);
    // How long one registration attempt has to reach Redis (see registerName).
    int registrationBudgetMs() const { return std::max(100, options.timeoutMs / 2); }
    std::string deadlineIn(int ms) const {
        return std::to_string(systemMs() + clockOffsetMs + ms);
    }
    void withdrawLater(Withdrawal w);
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
    std::vector<Withdrawal> withdrawals;
    bool closing = false;
    std::thread withdrawer;
};

// Runs a script by its hash; a Redis that restarted has forgotten it, so send it again.
RedisReply RedisBoardStore::Impl::script(const std::string& sha, const char* source,
                                         std::initializer_list<std::string_view> args,
                                         std::size_t keyCount) {
    const std::string count = std::to_string(keyCount);
    std::vector<std::string_view> full = {"EVALSHA", sha, count};
    full.insert(full.end(), keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keyCount));
    full.insert(full.end(), args.begin(), args.end());
    RedisReply r = pipeline.call(full);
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
    std::unique_ptr<redisContext, void (*)(redisContext*)> owned(c, redisFree);
    auto run = [&](std::vector<std::string_view> args) {
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (auto a : args) argv.push_back(a.data()), lens.push_back(a.size());
        RedisReply r(static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data())));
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
    if (count(keys[kFolded]) >= count(keys[kNames])) return;
    Log::write("为已有的名字建立比较用的键……");
    std::string cursor = "0";
    do {
        RedisReply page(static_cast<redisReply*>(redisCommand(
            c, "HSCAN %b %b COUNT 1000", keys[kNames].data(), keys[kNames].size(), cursor.data(), cursor.size())));
        if (!page || page->type != REDIS_REPLY_ARRAY || page->elements != 2)
            throw StoreUnavailable("Redis：HSCAN 失败");
        cursor = std::string(text(page->element[0]));
        const redisReply* items = page->element[1];
        std::size_t sent = 0;
        for (std::size_t i = 0; i + 1 < items->elements; i += 2) {
            std::string_view name = text(items->element[i]);
            std::string key = NameRules::foldKey(name);
            redisAppendCommand(c, "HSETNX %b %b %b", keys[kFolded].data(), keys[kFolded].size(), key.data(),
                               key.size(), name.data(), name.size());
            ++sent;
        }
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
                if (r->type == REDIS_REPLY_INTEGER && r->integer == -2) again.push_back(std::move(w));
                else if (r->type == REDIS_REPLY_INTEGER && r->integer == 1)
                    Log::write("已撤回一个未能确认的注册");
            } catch (const StoreUnavailable&) {
                again.push_back(std::move(w));
            }
        }
        lock.lock();
        for (auto& w : again) withdrawals.push_back(std::move(w));
    }
}

void RedisBoardStore::Impl::sweep() {
    constexpr int kBatch = 100;
    const std::string batch = std::to_string(kBatch);
    try {
        for (int round = 0; round < 100; ++round) {
            RedisReply r = script(sweepSha, kSweepScript.c_str(), {batch});
            if (r->type != REDIS_REPLY_INTEGER || r->integer == 0) return;
            Log::write("已撤回 ", r->integer, " 个未能确认的注册");
            if (r->integer < kBatch) return;
        }
    } catch (const StoreUnavailable&) {
        // Redis away: the next sweep, here or on another server, does it.
    }
}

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
    constexpr std::size_t kPerScript = 1000, kInFlight = 8;
    redisContext* c = RedisPipeline::connect(impl_->address, impl_->options.timeoutMs * 10);
    std::unique_ptr<redisContext, void (*)(redisContext*)> owned(c, redisFree);
    const std::string count = std::to_string(impl_->keys.size());
    std::size_t stored = 0, sent = 0, answered = 0;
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
        if (redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK)
            throw StoreUnavailable("Redis：无法发送");
        if (++sent - answered >= kInFlight) collect();
    }
    while (answered < sent) collect();
    // A board read before the import is out of date: its version moved.
    try {
        impl_->watch->saw(topVersion());
    } catch (const StoreUnavailable&) {
    }
    return stored;
}

std::uint64_t RedisBoardStore::size() {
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
        if (r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT"))
            r = impl_->pipeline.call({"EVAL", kRateScript, "1", key, r1, b1});
        if (r->type == REDIS_REPLY_INTEGER) return static_cast<int>(r->integer);
    } catch (const StoreUnavailable&) {
    }
    return 0;  // the request fails on its own if Redis is away; never refuse on a guess
}

void RedisBoardStore::close() {}

// The event-loop side: the same scripts through a connection of the loop's own. A command
// that fails with its connection is sent once more on a fresh one (reads, and uploads, which
// change nothing when sent twice: the second is no better than the stored best).
struct RedisBoardStore::Lane final : BoardStoreLane {
    Lane(Impl& i, boost::asio::io_context& loop)
        : impl(i), loop(loop), redis(loop, i.address, i.options.timeoutMs) {}

    using Done = std::function<void(RedisReply, const std::string&)>;

    // Runs a script by its hash; sends its source if Redis has forgotten it.
    void script(const std::string& sha, const std::string& source,
                std::vector<std::string> args, Done done, bool retry = true,
                std::size_t keys = kKeyCount) {
        const std::string& keyCount = keys == kBoardKeys ? boardKeyCount : allKeyCount;
        const auto keysEnd = impl.keys.begin() + static_cast<std::ptrdiff_t>(keys);
        std::vector<std::string_view> full = {"EVALSHA", sha, keyCount};
        full.insert(full.end(), impl.keys.begin(), keysEnd);
        full.insert(full.end(), args.begin(), args.end());
        redis.call(full, [this, &sha, &source, &keyCount, keysEnd, args = std::move(args),
                          done = std::move(done), retry, keys](RedisReply r, const std::string& error) mutable {
            if (!r && retry) return script(sha, source, std::move(args), std::move(done), false, keys);
            if (r && r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT")) {
                std::vector<std::string_view> again = {"EVAL", source, keyCount};
                again.insert(again.end(), impl.keys.begin(), keysEnd);
                again.insert(again.end(), args.begin(), args.end());
                return redis.call(again, std::move(done));
            }
            done(std::move(r), error);
        });
    }

    using StandingDone = std::function<void(std::optional<std::optional<Standing>>)>;

    // A look-up is one script (the record and its place) on this thread's pipelined
    // connection: one trip to Redis, and nothing waits for the answer.
    //
    // Look-ups are cached on this thread while the board does not change: a name cached
    // asks only for the board version (one GET for all the look-ups that go out in the same
    // write, sent after each of them arrived), and is answered from here when that is the
    // version it was read at. So an answer is never older than its request, on any server:
    // a change made anywhere before it arrived has moved the version. The script answers
    // with the version its reading saw.
    void standing(std::string_view name, StandingDone done) override {
        std::string key(name);
        if (impl.options.cachedNames > 0 && cached_.contains(key)) {
            return boardVersion([this, key = std::move(key), done = std::move(done)](
                                    std::optional<std::uint64_t> v) mutable {
                if (v) {
                    auto it = cached_.find(key);
                    if (it != cached_.end()) return done(it->second);
                }
                lookUp(std::move(key), std::move(done), true);
            });
        }
        lookUp(std::move(key), std::move(done), true);
    }

    void lookUp(std::string name, StandingDone done, bool retry) {
        script(impl.standingSha, kStandingScriptText, {name},
               [this, name, done = std::move(done), retry](RedisReply r, const std::string&) mutable {
                   if (!r && retry) return lookUp(std::move(name), std::move(done), false);
                   if (!r || r->type == REDIS_REPLY_ERROR) return done(std::nullopt);
                   LookedUp found;
                   try {
                       found = standingFrom(r.get(), name);
                   } catch (const StoreUnavailable&) {
                       return done(std::nullopt);
                   }
                   sawVersion(found.version);
                   if (impl.options.cachedNames > 0) {
                       if (cached_.size() >= impl.options.cachedNames) cached_.clear();
                       cached_.insert_or_assign(std::move(name), found.standing);
                   }
                   done(std::move(found.standing));
               },
               false, kBoardKeys);
    }

    // Replies come in the order Redis ran the commands, so the version last read is the
    // board's latest on this connection; one that differs from the cache's empties it (also
    // one that went back: a Redis that lost its data).
    void sawVersion(std::uint64_t v) {
        if (v == cachedAt_) return;
        cached_.clear();
        cachedAt_ = v;
    }

    // The board version, through `then` (nullopt: Redis could not be asked).
    struct VersionAsk {
        bool answered = false;
        std::vector<std::function<void(std::optional<std::uint64_t>)>> waiting;
    };
    void boardVersion(std::function<void(std::optional<std::uint64_t>)> then) {
        if (!ask_ || ask_->answered || askedIn_ != redis.writesStarted()) {
            ask_ = std::make_shared<VersionAsk>();
            askedIn_ = redis.writesStarted();
            redis.call({"GET", impl.keys[kBoardVersion]}, [this, ask = ask_](RedisReply r, const std::string&) {
                ask->answered = true;
                std::optional<std::uint64_t> v;
                if (r) {
                    try {
                        v = versionFrom(r.get());
                    } catch (const StoreUnavailable&) {
                    }
                }
                if (v) sawVersion(*v);
                for (auto& w : ask->waiting) w(v);
            });
        }
        ask_->waiting.push_back(std::move(then));
    }

    void top(std::size_t limit, std::function<void(std::optional<TopList>)> done) override {
        script(impl.topSha, kTopScriptText, {std::to_string(limit)},
               [this, done = std::move(done)](RedisReply r, const std::string&) {
                   if (!r || r->type == REDIS_REPLY_ERROR) return done(std::nullopt);
                   try {
                       TopList t = topFrom(r.get());
                       impl.watch->saw(t.version);
                       done(std::move(t));
                   } catch (const StoreUnavailable&) {
                       done(std::nullopt);
                   }
               },
               true, kBoardKeys);
    }

    void topVersion(std::function<void(std::optional<std::uint64_t>)> done) override {
        if (auto v = impl.watch->current()) return done(*v);
        getVersion(std::move(done), true);
    }
    void getVersion(std::function<void(std::optional<std::uint64_t>)> done, bool retry) {
        redis.call({"GET", impl.keys[kTopVersion]},
                   [this, done = std::move(done), retry](RedisReply r, const std::string&) mutable {
                       if (!r && retry) return getVersion(std::move(done), false);
                       if (!r) return done(std::nullopt);
                       try {
                           std::uint64_t v = versionFrom(r.get());
                           impl.watch->saw(v);
                           done(v);
                       } catch (const StoreUnavailable&) {
                           done(std::nullopt);
                       }
                   });
    }

    // The uploads that arrive in one turn of the loop go to Redis as one script: Redis spends
    // a fraction of the time per upload (one script, one change of the set and of the records
    // for all of them, one look at the top list), and reads many more of them at once.
    // Answered, each, once the script's reply is back (so once Redis has made it durable).
    void submitScore(std::string_view name, std::int32_t score, const TokenHash* tokenHash,
                     std::function<void(Outcome)> done) override {
        std::string hash;
        if (tokenHash) hash.assign(reinterpret_cast<const char*>(tokenHash->data()), tokenHash->size());
        uploads_.push_back({std::string(name), std::to_string(score), std::move(hash), std::move(done)});
        if (uploads_.size() >= kUploadsPerScript) return sendUploads();
        if (uploadsPosted_) return;
        uploadsPosted_ = true;
        boost::asio::post(loop, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired()) return;
            uploadsPosted_ = false;
            sendUploads();
        });
    }

    void sendUploads() {
        if (uploads_.empty()) return;
        auto batch = std::make_shared<std::vector<Upload>>(std::move(uploads_));
        uploads_.clear();
        std::vector<std::string> args;
        args.reserve(batch->size() * 3);
        for (const Upload& u : *batch) {
            args.push_back(u.name);
            args.push_back(u.score);
            args.push_back(u.hash);
        }
        script(impl.submitSha, kSubmitScriptText, std::move(args),
               [this, batch](RedisReply r, const std::string& error) {
                   if (!r) Log::write("排行榜写入失败：", error);
                   std::vector<Outcome> outcomes = uploadsFrom(r.get(), batch->size(), impl.watch.get());
                   for (std::size_t i = 0; i < batch->size(); ++i) (*batch)[i].done(outcomes[i]);
               },
               true, kBoardKeys);
    }

    bool registersHere() const override { return true; }

    // The same two steps as RedisBoardStore::registerName, with the same attempts and
    // deadlines, but nothing waits: each step goes out with the other commands of its turn
    // and goes on from its reply.
    struct PendingRegistration {
        std::string name, key, hash, confirmBy;
        int attempts = 0;
        std::function<void(Registration)> done;
    };
    using RegistrationPtr = std::shared_ptr<PendingRegistration>;

    void registerName(std::string_view name, std::string_view foldKey, const TokenHash& tokenHash,
                      std::function<void(Registration)> done) override {
        auto reg = std::make_shared<PendingRegistration>();
        reg->name = name;
        reg->key = foldKey;
        reg->hash.assign(reinterpret_cast<const char*>(tokenHash.data()), tokenHash.size());
        reg->done = std::move(done);
        store(std::move(reg));
    }

    void store(RegistrationPtr reg) {
        if (reg->attempts++ == 2) return reg->done({Outcome::StorageFailed, 0});
        const int budget = impl.registrationBudgetMs();
        std::string deadline = impl.deadlineIn(budget);
        reg->confirmBy = impl.deadlineIn(4 * budget);
        script(
            impl.registerSha, kRegisterScriptText,
            {reg->name, reg->hash, reg->key, std::move(deadline), reg->confirmBy},
            [this, reg](RedisReply r, const std::string& error) {
                // Lost or late: it may have been stored. The same registration again tells.
                if (!r) {
                    Log::write("排行榜写入失败：", error);
                    return store(reg);
                }
                if (r->type != REDIS_REPLY_INTEGER) return reg->done({Outcome::StorageFailed, 0});
                if (r->integer == -1) return reg->done({Outcome::NameTaken, 0});
                if (r->integer == -2) return store(reg);  // too late for that deadline: nothing stored
                reg->attempts = 0;
                confirm(reg);
            },
            false);
    }

    void confirm(RegistrationPtr reg) {
        if (reg->attempts++ == 2) {
            // It may have been confirmed: take it back once no confirmation can arrive any more.
            impl.withdrawLater({reg->name, reg->hash, reg->key, reg->confirmBy});
            return reg->done({Outcome::StorageFailed, 0});
        }
        script(
            impl.confirmSha, kConfirmScript, {reg->name, reg->hash, reg->key},
            [this, reg](RedisReply r, const std::string& error) {
                if (!r) {
                    Log::write("排行榜写入失败：", error);
                    return confirm(reg);
                }
                if (r->type != REDIS_REPLY_INTEGER || r->integer < 0)
                    return reg->done({Outcome::StorageFailed, 0});
                const Registration ok{Outcome::Ok, static_cast<std::uint64_t>(r->integer)};
                // A new name may have entered the top list: this server lists it from now on,
                // without waiting for the notice.
                redis.call({"GET", impl.keys[kTopVersion]}, [this, reg, ok](RedisReply v, const std::string&) {
                    if (v) {
                        try {
                            impl.watch->saw(versionFrom(v.get()));
                        } catch (const StoreUnavailable&) {
                        }
                    }
                    reg->done(ok);
                });
            },
            false);
    }

    void takeShared(std::string_view bucket, std::string_view address, double rate, double burst,
                    std::function<void(int)> done) override {
        std::string key = rateKey(impl.options.keyPrefix, bucket, address);
        std::string r1 = std::to_string(rate), b1 = std::to_string(burst);
        redis.call({"EVALSHA", impl.rateSha, "1", key, r1, b1},
                   [this, key, r1, b1, done = std::move(done)](RedisReply r, const std::string&) mutable {
                       if (r && r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT")) {
                           return redis.call({"EVAL", kRateScript, "1", key, r1, b1},
                                             [done = std::move(done)](RedisReply r2, const std::string&) {
                                                 done(r2 && r2->type == REDIS_REPLY_INTEGER
                                                          ? static_cast<int>(r2->integer)
                                                          : 0);
                                             });
                       }
                       // Never refuse on a guess: a Redis away fails the request on its own.
                       done(r && r->type == REDIS_REPLY_INTEGER ? static_cast<int>(r->integer) : 0);
                   });
    }

    struct Upload {
        std::string name, score, hash;
        std::function<void(Outcome)> done;
    };
    static constexpr std::size_t kUploadsPerScript = 256;

    Impl& impl;
    boost::asio::io_context& loop;
    RedisConnection redis;
    std::vector<Upload> uploads_;  // waiting for the end of this turn
    bool uploadsPosted_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    const std::string allKeyCount = std::to_string(kKeyCount);
    const std::string boardKeyCount = std::to_string(kBoardKeys);
    // Look-ups answered at board version cachedAt_ (an unknown name too), at most
    // Options::cachedNames.
    std::unordered_map<std::string, std::optional<Standing>> cached_;
    std::uint64_t cachedAt_ = 0;
    std::shared_ptr<VersionAsk> ask_;
    std::uint64_t askedIn_ = 0;
};

// The lane's registration, on a loop and a connection of its own for this one call (the
// server registers on its event threads; this is for callers without one).
Registration RedisBoardStore::registerName(std::string_view name, std::string_view foldKey,
                                           const TokenHash& tokenHash) {
    boost::asio::io_context loop(1);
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
