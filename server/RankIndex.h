#pragma once
// The in-memory order of the leaderboard: every player by best score (highest first), ties
// broken by the sequence number of the moment that best was reached (earlier first). It is a
// treap whose nodes are addressed by player id, so a player's node holds its own key and no
// separate map is needed: 24 bytes a player. Place look-up, insertion and moves take
// O(log n); the top of the board is an in-order walk.
//
// Not thread-safe: the store reads it under a shared lock and changes it under an exclusive
// one. Ids are 1-based; 0 means "none".
#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/ChunkedArray.h"

namespace sd::board {

class RankIndex {
public:
    using Id = std::uint32_t;

    explicit RankIndex(std::uint64_t prioritySeed = 0x9e3779b97f4a7c15ull);

    /// Puts the player at (score, seq): inserts it, or moves it if it is already ranked.
    /// `seq` values must be unique among ranked players.
    void set(Id id, std::int32_t score, std::uint64_t seq);
    bool contains(Id id) const;
    std::int32_t score(Id id) const;
    std::uint64_t seq(Id id) const;
    /// Number of players ranked before this one (0 = best). The player must be ranked.
    std::uint64_t place(Id id) const;
    /// The first `limit` players, best first.
    std::vector<Id> top(std::size_t limit) const;
    std::size_t size() const;
    std::size_t memoryBytes() const { return nodes_.memoryBytes(); }

    /// Checks every structural invariant (sizes, order, heap priorities); for tests.
    bool valid() const;

private:
    struct Node {
        std::uint64_t seq = 0;
        std::int32_t score = 0;
        Id left = 0;
        Id right = 0;
        std::uint32_t size = 0;  // 0 while the player is not ranked
    };

    bool before(Id a, Id b) const;
    std::uint32_t sizeOf(Id t) const { return t ? nodes_[t].size : 0; }
    void pull(Id t);
    std::uint64_t priority(Id id) const;
    void split(Id t, Id key, Id& left, Id& right);
    Id merge(Id a, Id b);
    Id insert(Id t, Id x);
    Id erase(Id t, Id x);
    bool validSubtree(Id t, std::uint32_t& count) const;

    ChunkedArray<Node> nodes_;
    Id root_ = 0;
    std::uint64_t seed_;
};

}  // namespace sd::board
