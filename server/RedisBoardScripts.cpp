#include "server/RedisBoardScripts.h"

namespace sd::board::redis_board {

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

namespace {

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

}  // namespace

// Registration: ARGV name, token hash, folded key, deadline, confirm deadline (Redis time,
// ms). The same registration sent again (same name and token) answers its id again, so a
// retry after a lost reply is safe; one that reaches Redis after its deadline changes
// nothing (-2), so a registration the server gave up on cannot be stored later behind its
// back.
const char* const kRegisterScript = R"(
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
const char* const kWithdrawScript = R"(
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
const char* const kSubmitScript = R"(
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
const char* const kStandingScript = R"(
local version = redis.call('GET', KEYS[4]) or '0'
local rec = redis.call('HGET', KEYS[1], ARGV[1])
if not rec then return {version} end
local id, score, seq = string.match(rec, '^(%d+) (%d+) (%d+)$')
local rank = redis.call('ZRANK', KEYS[3], string.format('%016x', tonumber(seq)) .. ARGV[1])
if not rank then return {version} end
return {id, score, rank, version}
)";

const char* const kTopScript = R"(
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
const char* const kImportScript = R"(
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
const char* const kRateScript = R"(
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

}  // namespace sd::board::redis_board
