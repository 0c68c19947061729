#pragma once
// A growable array stored in fixed-size chunks. Growing never moves elements, never copies
// the whole array and never holds two copies at once, which keeps the leaderboard's memory
// per name flat at a million names. Not thread-safe: the owner locks around growth.
#include <cstddef>
#include <memory>
#include <vector>

namespace sd::board {

template <class T, std::size_t ChunkBits = 16>
class ChunkedArray {
public:
    static constexpr std::size_t kChunk = std::size_t{1} << ChunkBits;

    /// Makes indices [0, n) valid; new elements are value-initialised.
    void ensure(std::size_t n) {
        while (chunks_.size() * kChunk < n) chunks_.push_back(std::make_unique<T[]>(kChunk));
    }
    std::size_t capacity() const { return chunks_.size() * kChunk; }

    T& operator[](std::size_t i) { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }
    const T& operator[](std::size_t i) const { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }

    std::size_t memoryBytes() const {
        return chunks_.size() * kChunk * sizeof(T) + chunks_.capacity() * sizeof(void*);
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
};

}  // namespace sd::board
