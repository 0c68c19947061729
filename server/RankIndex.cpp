/*
 * Keeps ranked players sorted in a row of bounded blocks, so a place is found without walking all
 * entries. own_ holds each player's current seq and score by id, which is the key that finds the
 * entry again. firsts_ copies the first entry of each block for binary search, and sums_ is a
 * Fenwick tree over the block sizes; both must follow every change to blocks_. set erases an old
 * entry and inserts the new one, splitting or merging blocks on the way, and place adds the sizes
 * of earlier blocks to the position within one.
 */
#include "server/RankIndex.h"

#include <algorithm>
#include <stdexcept>

namespace sd::board {

// At least 4, so both halves of a split hold entries and the quarter used in mergeIfSmall is not
// zero.
RankIndex::RankIndex(std::size_t blockSize) : blockSize_(std::max<std::size_t>(4, blockSize)) {
    own_.ensure(1);
}

std::size_t RankIndex::memoryBytes() const {
    std::size_t bytes = own_.memoryBytes() + firsts_.capacity() * sizeof(Entry) +
                        sums_.capacity() * sizeof(std::uint32_t) +
                        blocks_.capacity() * sizeof(std::vector<Entry>);
    for (const auto& b : blocks_) bytes += b.capacity() * sizeof(Entry);
    return bytes;
}

// The last block whose first entry is not after `key` (the first block if none is).
std::size_t RankIndex::blockOf(const Entry& key) const {
    // With blocks starting at A, C and E and a key D, upper_bound stops at E and the answer is
    // block 1.
    auto it = std::upper_bound(firsts_.begin(), firsts_.end(), key,
                               [](const Entry& k, const Entry& f) { return before(k, f); });
    return it == firsts_.begin() ? 0 : static_cast<std::size_t>(it - firsts_.begin()) - 1;
}

// Where `key` is or would go in the block.
std::size_t RankIndex::find(const std::vector<Entry>& block, const Entry& key) const {
    return static_cast<std::size_t>(std::lower_bound(block.begin(), block.end(), key, before) -
                                    block.begin());
}

void RankIndex::addToSum(std::size_t b, int delta) {
    // i & (~i + 1) is the lowest set bit of i, and sums_[i] covers that many blocks ending with
    // block i - 1. A change in block 2 therefore touches sums_ 3, 4, 8 and so on.
    for (std::size_t i = b + 1; i < sums_.size(); i += i & (~i + 1))
        sums_[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(sums_[i]) + delta);
}

std::uint64_t RankIndex::entriesBefore(std::size_t b) const {
    std::uint64_t n = 0;
    // For b = 6 this adds sums_[6], which covers blocks 4 and 5, and sums_[4], which covers blocks
    // 0 to 3.
    for (std::size_t i = b; i > 0; i -= i & (~i + 1)) n += sums_[i];
    return n;
}

void RankIndex::rebuildSums() {
    sums_.assign(blocks_.size() + 1, 0);
    for (std::size_t i = 1; i < sums_.size(); ++i) {
        sums_[i] += static_cast<std::uint32_t>(blocks_[i - 1].size());
        std::size_t parent = i + (i & (~i + 1));
        // Each total is complete when its turn comes and is passed up once, so the build is
        // linear. Sizes 3 and 5 give sums_[1] = 3 and sums_[2] = 3 + 5 = 8.
        if (parent < sums_.size()) sums_[parent] += sums_[i];
    }
}

void RankIndex::insert(const Entry& e) {
    if (blocks_.empty()) {
        blocks_.emplace_back().reserve(blockSize_);
        blocks_[0].push_back(e);
        firsts_.assign(1, e);
        rebuildSums();
        return;
    }
    std::size_t b = blockOf(e);
    // Split before inserting, then search again, because the entry may now belong in the new upper
    // block.
    if (blocks_[b].size() >= blockSize_) {
        split(b);
        b = blockOf(e);
    }
    auto& block = blocks_[b];
    std::size_t at = find(block, e);
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(at), e);
    // An entry that sorts before all others lands at the front of block 0, and its copy in firsts_
    // must follow or later searches go wrong.
    if (at == 0) firsts_[b] = e;
    addToSum(b, 1);
}

// A full block gives its upper half to a new block after it (every block keeps room for
// `blockSize_` entries, so none ever grows past it).
void RankIndex::split(std::size_t b) {
    auto& block = blocks_[b];
    std::vector<Entry> upper;
    upper.reserve(blockSize_);
    // The upper half is copied out before the block is cut. Five entries would leave 2 below and 3
    // above.
    upper.assign(block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2), block.end());
    block.resize(block.size() / 2);
    firsts_.insert(firsts_.begin() + static_cast<std::ptrdiff_t>(b) + 1, upper.front());
    // This insertion can move the blocks in memory, so the reference `block` must not be used
    // after it.
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
    rebuildSums();
}

void RankIndex::erase(const Entry& e) {
    std::size_t b = blockOf(e);
    auto& block = blocks_[b];
    std::size_t at = find(block, e);
    // find gives a position even for a missing key, so the id has to be compared before anything
    // is removed.
    if (at >= block.size() || block[at].id != e.id)
        throw std::logic_error("RankIndex: ranked player missing from its block");
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(at));
    // An empty block has no first entry for firsts_, so it is removed whole. That also rebuilds
    // the sums and shifts later blocks, so the steps below must not run with this b.
    if (block.empty()) return removeBlock(b);
    if (at == 0) firsts_[b] = block.front();
    addToSum(b, -1);
    mergeIfSmall(b);
}

// A block down to a quarter of its size joins a neighbour when both fit in one.
void RankIndex::mergeIfSmall(std::size_t b) {
    if (blocks_[b].size() > blockSize_ / 4) return;
    std::size_t left;
    // With a block size of 64, a block down to 16 entries joins a neighbour holding 48 or fewer.
    // The right one is tried first.
    if (b + 1 < blocks_.size() && blocks_[b].size() + blocks_[b + 1].size() <= blockSize_)
        left = b;
    else if (b > 0 && blocks_[b - 1].size() + blocks_[b].size() <= blockSize_)
        left = b - 1;
    else
        return;
    auto& into = blocks_[left];
    const auto& from = blocks_[left + 1];
    // `left` is the earlier block of the pair, so appending keeps the order and its entry in
    // firsts_ stays correct.
    into.insert(into.end(), from.begin(), from.end());
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(left) + 1);
    firsts_.erase(firsts_.begin() + static_cast<std::ptrdiff_t>(left) + 1);
    rebuildSums();
}

void RankIndex::removeBlock(std::size_t b) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    firsts_.erase(firsts_.begin() + static_cast<std::ptrdiff_t>(b));
    rebuildSums();
}

void RankIndex::set(Id id, std::int32_t score, std::uint64_t seq) {
    if (id == 0) throw std::invalid_argument("RankIndex: id 0 is reserved");
    own_.ensure(std::size_t{id} + 1);
    Own& o = own_[id];
    if (o.ranked) {
        // The old seq and score are the key of the stored entry, so it must be erased before they
        // are overwritten.
        erase({o.seq, o.score, id});
        --size_;
    }
    o = {seq, score, 1};
    insert({seq, score, id});
    ++size_;
}

bool RankIndex::contains(Id id) const {
    // The capacity test keeps an id never seen here from reading past own_.
    return id != 0 && id < own_.capacity() && own_[id].ranked != 0;
}

// Neither this nor seq checks the id, so ask contains first.
std::int32_t RankIndex::score(Id id) const {
    return own_[id].score;
}
std::uint64_t RankIndex::seq(Id id) const {
    return own_[id].seq;
}

// Counts the entries ahead of the player, so the first one has place 0.
std::uint64_t RankIndex::place(Id id) const {
    if (!contains(id)) throw std::logic_error("RankIndex: place of an unranked player");
    const Own& o = own_[id];
    Entry key{o.seq, o.score, id};
    std::size_t b = blockOf(key);
    return entriesBefore(b) + find(blocks_[b], key);
}

std::vector<RankIndex::Id> RankIndex::top(std::size_t limit) const {
    std::vector<Id> out;
    // Bounded by size_, so a huge limit does not reserve huge memory.
    out.reserve(std::min(limit, size_));
    for (const auto& block : blocks_)
        for (const Entry& e : block) {
            if (out.size() >= limit) return out;
            out.push_back(e.id);
        }
    return out;
}

bool RankIndex::valid() const {
    if (blocks_.size() != firsts_.size() || sums_.size() != blocks_.size() + 1) return false;
    std::size_t count = 0;
    const Entry* last = nullptr;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const auto& block = blocks_[b];
        if (block.empty() || block.size() > blockSize_) return false;
        if (firsts_[b].id != block.front().id || firsts_[b].seq != block.front().seq) return false;
        if (entriesBefore(b) != count) return false;
        for (const Entry& e : block) {
            // `last` carries over from block to block, so the order is checked across their
            // borders too.
            if (last && !before(*last, e)) return false;
            if (!contains(e.id) || own_[e.id].seq != e.seq || own_[e.id].score != e.score)
                return false;
            last = &e;
            ++count;
        }
    }
    if (count != size_) return false;
    std::size_t ranked = 0;
    // The walk proves that each entry has a matching record; this count finds the reverse case, a
    // player marked as ranked without an entry.
    for (std::size_t id = 1; id < own_.capacity(); ++id) ranked += own_[id].ranked != 0;
    return ranked == size_;
}

}  // namespace sd::board
