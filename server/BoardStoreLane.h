#pragma once
// A store's asynchronous side: one lane per event loop, used only from that loop's thread,
// answers through callbacks run on the same thread, so a request never leaves the thread
// that reads and answers its connection and never holds a thread while it waits (on Redis,
// or on an SQLite commit). A lane may answer at once, inside the call.
// Failures (the store unreachable) come back as nullopt or Outcome::StorageFailed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/BoardStore.h"

namespace sd::board {

class BoardStoreLane {
public:
    virtual ~BoardStoreLane() = default;

    /// nullopt inside: an unknown name; outer nullopt: the store failed.
    virtual void standing(std::string_view name,
                          std::function<void(std::optional<std::optional<Standing>>)> done) = 0;
    virtual void top(std::size_t limit, std::function<void(std::optional<TopList>)> done) = 0;
    virtual void topVersion(std::function<void(std::optional<std::uint64_t>)> done) = 0;
    virtual void submitScore(std::string_view name, std::int32_t score, const TokenHash* tokenHash,
                             std::function<void(Outcome)> done) = 0;
    /// Whether registrations are made on the loop too (registerName); false: on blocking
    /// threads through BoardStore::registerName.
    virtual bool registersHere() const { return false; }
    /// As BoardStore::registerName, answered through `done` on the loop's thread. Only
    /// called where registersHere().
    virtual void registerName(std::string_view /*name*/, std::string_view /*foldKey*/,
                              const TokenHash& /*tokenHash*/,
                              std::function<void(Registration)> done) {
        done({Outcome::StorageFailed, 0});
    }
    /// Whether rate limits are kept in the store (takeShared); false: by each server itself.
    virtual bool sharesLimits() const { return true; }
    /// See BoardStore::takeShared; 0 (let through) when the store cannot be asked.
    virtual void takeShared(std::string_view bucket, std::string_view address, double rate,
                            double burst, std::function<void(int)> done) = 0;
};

}  // namespace sd::board
