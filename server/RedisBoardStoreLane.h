#pragma once
// The event-loop side of RedisBoardStore: the same scripts through a connection of the
// loop's own. A command that fails with its connection is sent once more on a fresh one
// (reads, and uploads, which change nothing when sent twice: the second is no better than the
// stored best).
#include <boost/asio/io_context.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/BoardStoreLane.h"
#include "server/RedisBoardStore.h"
#include "server/RedisBoardStoreImpl.h"
#include "server/RedisConnection.h"

namespace sd::board {

struct RedisBoardStore::Lane final : BoardStoreLane {
    Lane(Impl& i, boost::asio::io_context& loop)
        : impl(i), loop(loop), redis(loop, i.address, i.options.timeoutMs) {}

    using Done = std::function<void(RedisReply, const std::string&)>;

    void script(const std::string& sha, const std::string& source,
                std::vector<std::string> args, Done done, bool retry = true,
                std::size_t keys = redis_board::kKeyCount);

    using StandingDone = std::function<void(std::optional<std::optional<Standing>>)>;

    void standing(std::string_view name, StandingDone done) override;

    void lookUp(std::string name, StandingDone done, bool retry);

    void sawVersion(std::uint64_t v);

    // The board version, through `then` (nullopt: Redis could not be asked).
    struct VersionAsk {
        bool answered = false;
        std::vector<std::function<void(std::optional<std::uint64_t>)>> waiting;
    };
    void boardVersion(std::function<void(std::optional<std::uint64_t>)> then);

    void top(std::size_t limit, std::function<void(std::optional<TopList>)> done) override;

    void topVersion(std::function<void(std::optional<std::uint64_t>)> done) override;
    void getVersion(std::function<void(std::optional<std::uint64_t>)> done, bool retry);

    void submitScore(std::string_view name, std::int32_t score, const TokenHash* tokenHash,
                     std::function<void(Outcome)> done) override;

    void sendUploads();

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
                      std::function<void(Registration)> done) override;

    void store(RegistrationPtr reg);

    void confirm(RegistrationPtr reg);

    void takeShared(std::string_view bucket, std::string_view address, double rate, double burst,
                    std::function<void(int)> done) override;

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
    const std::string allKeyCount = std::to_string(redis_board::kKeyCount);
    const std::string boardKeyCount = std::to_string(redis_board::kBoardKeys);
    // Look-ups answered at board version cachedAt_ (an unknown name too), at most
    // Options::cachedNames.
    std::unordered_map<std::string, std::optional<Standing>> cached_;
    std::uint64_t cachedAt_ = 0;
    std::shared_ptr<VersionAsk> ask_;
    std::uint64_t askedIn_ = 0;
};

}  // namespace sd::board
