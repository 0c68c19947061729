#pragma once
// What the shared store's Redis replies mean, the same for the blocking and the event-loop
// side, and the small helpers both sides share. The readers throw StoreUnavailable for a
// reply of the wrong shape.
#include <hiredis.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/BoardStore.h"

namespace sd::board {
class RedisVersionWatch;
}

namespace sd::board::redis_board {

std::string_view text(const redisReply* r);
std::int64_t systemMs();
std::uint64_t toNumber(std::string_view t);

struct LookedUp {
    std::optional<Standing> standing;  // nullopt: not on the board
    std::uint64_t version = 0;         // the board version it was read at
};

LookedUp standingFrom(const redisReply* r, std::string_view name);
TopList topFrom(const redisReply* r);
std::uint64_t versionFrom(const redisReply* r);
// The outcomes of `count` uploads sent in one script; every one failed when the reply is
// not theirs.
std::vector<Outcome> uploadsFrom(const redisReply* r, std::size_t count, RedisVersionWatch* watch);
std::string rateKey(const std::string& prefix, std::string_view bucket, std::string_view address);

}  // namespace sd::board::redis_board
