#pragma once
// Where the leaderboard lives: one best score per registered name and the order of the
// board (best score first, the earlier best first among equal scores). Two kinds exist, an
// embedded SQLite store with its index in memory and a Redis store shared by any number of
// server processes. Every call may come from any request thread at any time.
//
// Writes return only once they are durable. A score that does not beat the stored best is a
// success that changes nothing. Every registered name is on the board from the start, with
// score 0, placed by the time of its registration.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Outcome.h"
#include "server/Token.h"

namespace boost::asio {
class io_context;
}

namespace sd::board {

class BoardStoreLane;

struct Registration {
    Outcome outcome = Outcome::Ok;
    std::uint64_t id = 0;  // the registration number, 1 for the first pilot
};

struct RankRow {
    std::uint64_t id = 0;
    std::string name;
    std::int32_t score = 0;
};

struct Standing {
    RankRow row;
    std::uint64_t place = 0;  // 0 = first place
};

/// The top of the board with the version it was read at; the version changes whenever a
/// write changes any of the first 100 places.
struct TopList {
    std::uint64_t version = 0;
    std::vector<RankRow> rows;
};

/// A read could not reach the data (Redis down); the request is answered with StorageFailed.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BoardStore {
public:
    static constexpr std::size_t kTopCached = 100;

    virtual ~BoardStore() = default;

    /// Registers a new name (normalised and checked by NameRules) with the hash of its token.
    /// NameTaken when the name, or another with the same NameRules::foldKey, is registered;
    /// StorageFailed when it could not be made durable (and then it is not registered).
    virtual Registration registerName(std::string_view name, std::string_view foldKey,
                                      const TokenHash& tokenHash) = 0;
    /// Offers a score for a name. `tokenHash` null skips the token check (unsigned uploads);
    /// otherwise it must match the name's: CheckFailed. UnknownName for a name never registered.
    virtual Outcome submitScore(std::string_view name, std::int32_t score,
                                const TokenHash* tokenHash) = 0;
    /// The name's record and place; nullopt for an unknown name. Throws StoreUnavailable.
    virtual std::optional<Standing> standing(std::string_view name) = 0;
    /// The first `limit` rows (limit <= kTopCached). Throws StoreUnavailable.
    virtual TopList top(std::size_t limit) = 0;
    /// The current top-list version, cheap. Throws StoreUnavailable.
    virtual std::uint64_t topVersion() = 0;
    /// Number of registered names. Throws StoreUnavailable.
    virtual std::uint64_t size() = 0;
    /// For a store shared by several servers: takes one request from the address's bucket
    /// (see RateLimiter::take) so that every server counts it. nullopt: limits are kept by
    /// each server itself.
    virtual std::optional<int> takeShared(std::string_view /*bucket*/,
                                          std::string_view /*address*/, double /*rate*/,
                                          double /*burst*/) {
        return std::nullopt;
    }
    /// The asynchronous side of a store that waits on the network, for one event loop
    /// (used from its thread only; destroyed before the loop). nullptr: the store answers
    /// reads at once from memory, and its writes are run on blocking threads.
    virtual std::unique_ptr<BoardStoreLane> openLane(boost::asio::io_context& loop);
    /// "sqlite" or "redis".
    virtual std::string_view kind() const = 0;
    /// Finishes every write already submitted and refuses new ones; called once at shutdown.
    virtual void close() = 0;
};

}  // namespace sd::board
