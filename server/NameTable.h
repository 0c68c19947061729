#pragma once
// The registered names, by id and by name. Names live back to back in 1 MiB arena chunks;
// the look-up table is open addressing over (id, 32 bits of a keyed SipHash), so a million
// names cost about 40 bytes each plus the name itself, and crafted names cannot pile up in
// one probe chain. Names are never removed.
//
// Not thread-safe: the store reads it under a shared lock and adds under an exclusive one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "server/ChunkedArray.h"

namespace sd::board {

class NameTable {
public:
    using Id = std::uint32_t;

    /// The two 64-bit hash keys; the store draws them at random at start.
    NameTable(std::uint64_t key0, std::uint64_t key1);

    /// The id of the name, or 0.
    Id find(std::string_view name) const;
    /// Adds a name (at most 255 bytes) under a non-zero id. The name must not be present.
    void add(Id id, std::string_view name);
    /// The name of an id added before.
    std::string_view name(Id id) const;
    std::size_t size() const { return count_; }
    std::size_t memoryBytes() const;

    /// SipHash-2-4 of the bytes under the two keys (exposed for tests).
    static std::uint64_t sipHash(std::uint64_t key0, std::uint64_t key1, std::string_view bytes);

private:
    struct Ref {
        std::uint32_t offset = 0;
        std::uint8_t length = 0;
    };
    struct Slot {
        Id id = 0;
        std::uint32_t hash = 0;
    };
    static constexpr std::size_t kArenaChunk = std::size_t{1} << 20;

    std::uint32_t hashOf(std::string_view name) const;
    void grow();

    std::uint64_t key0_, key1_;
    ChunkedArray<Ref> refs_;
    std::vector<std::unique_ptr<char[]>> arena_;
    std::size_t arenaUsed_ = kArenaChunk;  // bytes used in the last chunk (full: none yet)
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace sd::board
