#pragma once
// The shared leaderboard store: everything lives in one Redis, so any number of server
// processes can answer for the same board. Layout under a key prefix: a hash of names to
// "id score seq", a hash of names to token hashes, a sorted set for the order (score =
// minus the best score, member = the 16-hex-digit tie-break sequence followed by the name,
// so equal scores sort by the earlier best), counters for ids and sequences, a top-list
// version, and the registrations not yet confirmed (see registerName). Every change is one Lua script, so it is atomic across processes; durability is
// Redis's own (run it with appendonly yes and appendfsync always).
#include <memory>
#include <string>
#include <vector>

#include "server/BoardStore.h"

namespace sd::board {

class RedisBoardStore final : public BoardStore {
public:
    struct Options {
        std::string url = "redis://127.0.0.1:6379";  // redis://[:password@]host[:port][/db]
        std::string keyPrefix = "sectordrift:";
        std::size_t maxConnections = 4;  // pipelined connections
        int timeoutMs = 2000;             // a reply later than this counts as lost
        int loadWaitSeconds = 300;        // how long to wait for a Redis still loading its data
        int sweepMs = 1000;               // how often unconfirmed registrations are swept
        std::size_t cachedNames = 200000;  // look-ups cached per event thread (see the lane)
    };

    /// Connects once to check the address and load the scripts. Throws std::runtime_error.
    explicit RedisBoardStore(const Options& options);
    ~RedisBoardStore() override;
    RedisBoardStore(const RedisBoardStore&) = delete;
    RedisBoardStore& operator=(const RedisBoardStore&) = delete;

    /// Two steps: the name is stored unconfirmed, then confirmed; only a confirmed one is
    /// reported Ok. An unconfirmed name (its answer lost, or its server gone) is withdrawn by
    /// the sweep of any server once its confirm deadline has passed.
    Registration registerName(std::string_view name, std::string_view foldKey,
                              const TokenHash& tokenHash) override;
    Outcome submitScore(std::string_view name, std::int32_t score,
                        const TokenHash* tokenHash) override;
    std::optional<Standing> standing(std::string_view name) override;
    TopList top(std::size_t limit) override;
    std::uint64_t topVersion() override;
    std::uint64_t size() override;
    std::string_view kind() const override { return "redis"; }

    /// A name for importNames, with its best score.
    struct ImportedName {
        std::string name;     // normalised and checked by NameRules
        std::string foldKey;  // NameRules::foldKey(name)
        TokenHash tokenHash;
        std::int32_t score = 0;
    };
    /// Stores many names at once, each as if it had been registered and then given its score,
    /// one after another in the order given; a name that is taken (or whose folded key is) is
    /// left out. Many names per script and many scripts in flight, for setting up a large
    /// board in seconds (the benchmark's). Returns how many were stored. Throws
    /// StoreUnavailable.
    std::size_t importNames(const std::vector<ImportedName>& names);
    std::optional<int> takeShared(std::string_view bucket, std::string_view address, double rate,
                                  double burst) override;
    void close() override;
    /// A connection of the loop's own, for the requests answered on it.
    std::unique_ptr<BoardStoreLane> openLane(boost::asio::io_context& loop) override;

private:
    struct Impl;
    struct Lane;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd::board
