/*
 * Stores each name's bytes in an arena, records their position by id in refs_, and finds a name by
 * text through a hash table in slots_. find, add and grow use one probing rule: start at the hash
 * under the mask and step forward, wrapping at the end. A search for an absent name ends only at
 * an empty slot, so add must grow the table before it passes half full.
 */
#include "server/NameTable.h"

#include <cstring>
#include <stdexcept>

namespace sd::board {
namespace {

// The count must be 1 to 63, because shifting a 64-bit value by 64 is undefined.
inline std::uint64_t rotl(std::uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

inline void sipRound(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
}

}  // namespace

std::uint64_t NameTable::sipHash(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) {
    std::uint64_t v0 = k0 ^ 0x736f6d6570736575ull;
    std::uint64_t v1 = k1 ^ 0x646f72616e646f6dull;
    std::uint64_t v2 = k0 ^ 0x6c7967656e657261ull;
    std::uint64_t v3 = k1 ^ 0x7465646279746573ull;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t whole = n & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        // Taking the highest byte first reads the word as little-endian on every machine: bytes 01
        // 02 followed by zeros give 0x0201.
        for (int b = 7; b >= 0; --b) m = (m << 8) | p[i + static_cast<std::size_t>(b)];
        v3 ^= m;
        sipRound(v0, v1, v2, v3);
        sipRound(v0, v1, v2, v3);
        v0 ^= m;
    }
    // The length goes in the top byte and the 0 to 7 leftover bytes fill the lower ones. With 13
    // bytes, 8 went through the loop and 5 are placed here.
    std::uint64_t last = static_cast<std::uint64_t>(n & 0xff) << 56;
    for (std::size_t i = whole; i < n; ++i)
        last |= static_cast<std::uint64_t>(p[i]) << (8 * (i - whole));
    v3 ^= last;
    sipRound(v0, v1, v2, v3);
    sipRound(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) sipRound(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

// The slot count must be a power of two for the mask to work; 1024 is one, and doubling keeps it
// so.
NameTable::NameTable(std::uint64_t key0, std::uint64_t key1)
    : key0_(key0), key1_(key1), slots_(1024) {}

std::uint32_t NameTable::hashOf(std::string_view name) const {
    return static_cast<std::uint32_t>(sipHash(key0_, key1_, name));
}

NameTable::Id NameTable::find(std::string_view name) const {
    std::uint32_t h = hashOf(name);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.id == 0) return 0;
        // The stored hash spares most reads of the arena, but two names can share 32 bits, so the
        // text decides.
        if (s.hash == h && this->name(s.id) == name) return s.id;
    }
}

// The id must have been added, as nothing is checked. An offset of 1048581 means chunk 1, byte 5.
// Later additions leave the view valid, because chunks never move.
std::string_view NameTable::name(Id id) const {
    const Ref& r = refs_[id];
    return {arena_[r.offset / kArenaChunk].get() + r.offset % kArenaChunk, r.length};
}

void NameTable::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.id == 0) continue;
        // The kept hash saves hashing the names again, but the larger mask can change the place:
        // hash 1029 moves from slot 5 of 1024 to slot 1029 of 2048.
        std::size_t i = s.hash & mask;
        while (slots_[i].id != 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void NameTable::add(Id id, std::string_view name) {
    if (id == 0) throw std::invalid_argument("NameTable: id 0 is reserved");
    if (name.size() > 255) throw std::invalid_argument("NameTable: name longer than 255 bytes");
    if (find(name) != 0) throw std::invalid_argument("NameTable: name already present");
    // With 1024 slots the 513th name triggers growth, since 513 * 2 is over 1024.
    if ((count_ + 1) * 2 > slots_.size()) grow();

    // A name never crosses two chunks, so name can return one view; the unused tail of the old
    // chunk is given up.
    if (arenaUsed_ + name.size() > kArenaChunk) {
        // At most 4096 chunks of 1 MiB keep every offset within the 32 bits of Ref.
        if (arena_.size() >= (std::size_t{1} << 32) / kArenaChunk)
            throw std::length_error("NameTable: name storage full");
        arena_.push_back(std::make_unique<char[]>(kArenaChunk));
        arenaUsed_ = 0;
    }
    std::size_t offset = (arena_.size() - 1) * kArenaChunk + arenaUsed_;
    if (!name.empty()) std::memcpy(arena_.back().get() + arenaUsed_, name.data(), name.size());
    arenaUsed_ += name.size();

    refs_.ensure(std::size_t{id} + 1);
    refs_[id] = Ref{static_cast<std::uint32_t>(offset), static_cast<std::uint8_t>(name.size())};

    std::uint32_t h = hashOf(name);
    // Taken after any growth, since a mask from the smaller table would put the name where find
    // does not look.
    std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].id != 0) i = (i + 1) & mask;
    slots_[i] = Slot{id, h};
    ++count_;
}

std::size_t NameTable::memoryBytes() const {
    return refs_.memoryBytes() + arena_.size() * kArenaChunk + slots_.capacity() * sizeof(Slot);
}

}  // namespace sd::board
