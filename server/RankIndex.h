#pragma once
// The in-memory order of the leaderboard: every player by best score (highest first), ties
// broken by the sequence number of the moment that best was reached (earlier first).
//
// The order is a list of sorted blocks of at most `blockSize` entries (score, seq, id packed
// in 16 bytes), with a Fenwick tree over the blocks' lengths and an array of each block's
// first key. A place look-up is a binary search among the first keys, a prefix sum of the
// lengths and a binary search inside one block: a handful of cache misses at a million
// players, where a tree of nodes costs one miss per level (about 25). A move is a removal
// and an insertion inside blocks (a short memmove each); blocks split when full and merge
// with a neighbour when they shrink, so their number stays near players / (blockSize / 2).
// Each player's own key is kept by id as well. The top of the board is a walk from the first
// block.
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
    static constexpr std::size_t kBlockSize = 512;

    /// `blockSize` (at least 4): the most entries a block holds.
    explicit RankIndex(std::size_t blockSize = kBlockSize);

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
    std::size_t size() const { return size_; }
    std::size_t memoryBytes() const;

    /// Checks every structural invariant (order inside and across blocks, block lengths,
    /// the first keys, the Fenwick sums, every player's own key); for tests.
    bool valid() const;

private:
    struct Entry {
        std::uint64_t seq = 0;
        std::int32_t score = 0;
        Id id = 0;
    };
    struct Own {
        std::uint64_t seq = 0;
        std::int32_t score = 0;
        std::uint32_t ranked = 0;
    };
    // a before b on the board.
    static bool before(const Entry& a, const Entry& b) {
        return a.score != b.score ? a.score > b.score : a.seq < b.seq;
    }

    std::size_t blockOf(const Entry& key) const;  // the block that holds or would take key
    std::size_t find(const std::vector<Entry>& block, const Entry& key) const;
    void insert(const Entry& e);
    void erase(const Entry& e);
    void split(std::size_t b);
    void mergeIfSmall(std::size_t b);
    void removeBlock(std::size_t b);
    void rebuildSums();
    void addToSum(std::size_t b, int delta);
    std::uint64_t entriesBefore(std::size_t b) const;  // in blocks [0, b)

    std::size_t blockSize_;
    std::vector<std::vector<Entry>> blocks_;  // never empty ones, none at all when empty
    std::vector<Entry> firsts_;               // each block's first entry
    std::vector<std::uint32_t> sums_;         // Fenwick tree over the blocks' lengths, 1-based
    ChunkedArray<Own> own_;
    std::size_t size_ = 0;
};

}  // namespace sd::board
