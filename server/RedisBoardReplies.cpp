/*
 * Turns raw hiredis replies of the leaderboard scripts into the store's own types. Look-ups, top
 * lists and versions put their numeric strings through one strict parser and throw
 * StoreUnavailable on an unknown shape, while the upload reader reports trouble as outcomes
 * instead. Results copy what they keep, so the reply may be freed afterwards.
 */
#include "server/RedisBoardReplies.h"

#include <charconv>
#include <chrono>

#include "server/RedisVersionWatch.h"

namespace sd::board::redis_board {

std::string_view text(const redisReply* r) {
    // Borrows the reply's buffer, so the view is good only while the reply lives; the explicit
    // length keeps bytes after a NUL.
    return {r->str, r->len};
}

std::int64_t systemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t toNumber(std::string_view t) {
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be digits that fit 64 bits: an empty string, "-5" and "12x" all throw.
    if (ec != std::errc() || p != t.data() + t.size()) throw StoreUnavailable("Redis：意外的回答");
    return v;
}

LookedUp standingFrom(const redisReply* r, std::string_view name) {
    const bool known = r->type == REDIS_REPLY_ARRAY && r->elements == 4;
    if (r->type != REDIS_REPLY_ARRAY || (r->elements != 1 && !known) ||
        (known && r->element[2]->type != REDIS_REPLY_INTEGER))
        throw StoreUnavailable("Redis：意外的回答");
    LookedUp out;
    // The version is last in both forms: index 3 of four elements, index 0 of one.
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
    // One version, then id, name and score per row: 7 elements are two rows, 1 is an empty board.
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

std::vector<Outcome> uploadsFrom(const redisReply* r, std::size_t count, RedisVersionWatch* watch) {
    // Failure is the starting value, so each early return below reports every upload as failed.
    std::vector<Outcome> out(count, Outcome::StorageFailed);
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != count + 1) return out;
    for (std::size_t i = 0; i <= count; ++i)
        if (r->element[i]->type != REDIS_REPLY_INTEGER) return out;
    for (std::size_t i = 0; i < count; ++i) {
        const long long v = r->element[i]->integer;
        // 0 (not a new best) is Ok too: for three uploads, 1, -1, 0, 57 gives Ok, UnknownName, Ok
        // and version 57.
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

}  // namespace sd::board::redis_board
