#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sd::board {

RateLimiter::RateLimiter(Options options) : options_(options) {
    options_.burst = std::max(1.0, options_.burst);
}

void RateLimiter::sweep(Shard& shard, double now) {
    std::erase_if(shard.buckets, [&](const auto& kv) {
        return kv.second.tokens + (now - kv.second.last) * options_.rate >= options_.burst;
    });
    // Still full of busy addresses (a flood from many of them): start this shard afresh
    // rather than grow without bound. Each of them gets one more burst at most.
    if (shard.buckets.size() >= options_.maxAddresses / kShards + 1) shard.buckets.clear();
}

int RateLimiter::take(std::string_view address, double now) {
    if (!enabled()) return 0;
    Shard& shard = shards_[std::hash<std::string_view>{}(address) % kShards];
    std::lock_guard lock(shard.mutex);
    auto it = shard.buckets.find(std::string(address));
    if (it == shard.buckets.end()) {
        if (shard.buckets.size() >= options_.maxAddresses / kShards + 1) sweep(shard, now);
        it = shard.buckets.emplace(std::string(address), Bucket{options_.burst, now}).first;
    }
    Bucket& b = it->second;
    b.tokens = std::min(options_.burst, b.tokens + std::max(0.0, now - b.last) * options_.rate);
    b.last = now;
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / options_.rate)));
}

std::size_t RateLimiter::trackedAddresses() {
    std::size_t n = 0;
    for (Shard& s : shards_) {
        std::lock_guard lock(s.mutex);
        n += s.buckets.size();
    }
    return n;
}

}  // namespace sd::board
