/*
 * Keeps each tone in its own file, named by a hash of its definition. tone() returns a stored
 * entry if readEntry() accepts it; otherwise it computes the samples, counts a miss and writes
 * them for next time. The folder, the counters and the writing belong to one shared CacheFolder.
 */
#include "engine/audio/detail/ToneCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/CacheFolder.h"

namespace sd::detail {
namespace {

constexpr char kMagic[8] = {'S', 'D', 'T', 'O', 'N', 'E', '0', '1'};
constexpr std::uint64_t kFormat = 1;  // bump when Synth::tone computes samples differently
// Bounds what a damaged header can make readEntry() allocate: 64 Mi floats are 256 MiB, about 25
// minutes of sound.
constexpr std::uint64_t kMaxSamples = 64ull * 1024 * 1024;

// Written and read as raw bytes, so a change of layout needs a new kMagic to turn old files away.
struct Header {
    char magic[8];
    std::uint64_t count;
    std::uint64_t key;
};

CacheFolder& cache() {
    static CacheFolder c("声音缓存写入失败：");
    return c;
}

template <class T>
std::uint64_t fnv(std::uint64_t h, const T& value) {
    // Hashes the value's bytes, padding included, which is why key() passes single fields and not
    // whole structs.
    return CacheFolder::hash(h, &value, sizeof value);
}

// `out` changes only on success. A missing, short or mismatched file just returns false, and the
// caller computes the tone again.
bool readEntry(const std::filesystem::path& file, std::uint64_t key, std::vector<float>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.count > kMaxSamples)
        return false;
    std::vector<float> samples(static_cast<std::size_t>(h.count));
    const auto bytes = static_cast<std::streamsize>(h.count * sizeof(float));
    if (!in.read(reinterpret_cast<char*>(samples.data()), bytes)) return false;
    if (in.peek() != std::char_traits<char>::eof()) return false;  // longer than its header says
    out = std::move(samples);
    return true;
}

void writeEntry(const std::filesystem::path& file, std::uint64_t key,
                const std::vector<float>& samples) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.count = samples.size();
    h.key = key;
    cache().write(file, &h, sizeof h, samples.data(), samples.size() * sizeof(float));
}

}  // namespace

void ToneCache::setFolder(std::filesystem::path folder) {
    cache().set(std::move(folder));
}

std::filesystem::path ToneCache::folder() {
    return cache().get();
}

// Covers each field of ToneDef. A field added there must be added here too, or tones differing
// only in it would share an entry.
std::uint64_t ToneCache::key(const ToneDef& d) {
    std::uint64_t h = CacheFolder::kHashSeed;
    h = fnv(h, kFormat);
    h = fnv(h, static_cast<int>(d.wave));
    h = fnv(h, d.frequency);
    h = fnv(h, d.endFrequency);
    h = fnv(h, d.seconds);
    h = fnv(h, d.volume);
    h = fnv(h, d.envelope.attack);
    h = fnv(h, d.envelope.decay);
    h = fnv(h, d.envelope.sustain);
    h = fnv(h, d.envelope.release);
    h = fnv(h, d.duty);
    h = fnv(h, d.seed);
    return h;
}

int ToneCache::hits() {
    return cache().hits();
}
int ToneCache::misses() {
    return cache().misses();
}

std::vector<float> ToneCache::tone(const ToneDef& def,
                                   const std::function<std::vector<float>()>& make) {
    const std::filesystem::path dir = folder();
    // Without a folder neither counter moves.
    if (dir.empty()) return make();
    const std::uint64_t k = key(def);
    char name[32];
    // The name takes 25 characters plus the terminator, so it fits in 32.
    std::snprintf(name, sizeof name, "tone-%016llx.f32", static_cast<unsigned long long>(k));
    const std::filesystem::path entry = dir / name;
    std::vector<float> samples;
    if (readEntry(entry, k, samples)) {
        cache().countHit();
        return samples;
    }
    samples = make();
    cache().countMiss();
    writeEntry(entry, k, samples);
    return samples;
}

}  // namespace sd::detail
