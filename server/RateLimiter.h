#pragma once
// Per-address request limits: a token bucket per client address that refills at `rate`
// requests a second up to `burst`. The server keeps one limiter for writes and one for
// reads. Time is passed in (seconds on a steady clock), so tests drive it by hand.
// At most `maxAddresses` buckets are kept; past that, buckets that have refilled completely
// (and so hold no state worth keeping) are dropped first.
#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sd::board {

class RateLimiter {
public:
    struct Options {
        double rate = 5.0;    // requests per second; 0 turns the limit off
        double burst = 20.0;  // requests allowed at once
        std::size_t maxAddresses = 100000;
    };

    explicit RateLimiter(Options options);

    /// Takes one request from the address's bucket. 0 when it may go on; otherwise the
    /// whole seconds (at least 1) after which it may, for Retry-After.
    int take(std::string_view address, double nowSeconds);
    bool enabled() const { return options_.rate > 0; }
    std::size_t trackedAddresses();

private:
    struct Bucket {
        double tokens = 0;
        double last = 0;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 32;

    void sweep(Shard& shard, double now);

    Options options_;
    std::array<Shard, kShards> shards_;
};

}  // namespace sd::board
