#pragma once
// Synthesised tones kept on disk, so that a start after the first one reads samples instead of
// computing them (most of the game scene's start-up once the art is cached). An entry is keyed
// by a hash of every field of the tone's definition and the synthesiser's format number, so a
// changed sound makes a new entry and a stale one is never read. Entries are float samples
// behind a small header; writes go to a temporary file renamed into place, so a killed process
// leaves no half entry, and a damaged entry is computed and written again. Off until a folder is
// set; the game sets one under its data folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace sd {
struct ToneDef;
}

namespace sd::detail {

class ToneCache {
public:
    /// Where entries live (created on first write); empty switches the cache off.
    static void setFolder(std::filesystem::path folder);
    static std::filesystem::path folder();

    /// The samples of `def`: from the cache when an entry exists, else `make()` stored.
    static std::vector<float> tone(const ToneDef& def,
                                   const std::function<std::vector<float>()>& make);

    /// The key of a definition (FNV-1a over each field and the format).
    static std::uint64_t key(const ToneDef& def);
    /// Entries read and made since the start (tests, start-up figures).
    static int hits();
    static int misses();
};

}  // namespace sd::detail
