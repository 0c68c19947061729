// Synthesised tones kept on disk: a second start reads exactly what the first computed, a
// changed sound makes a new entry, and a damaged entry is computed again instead of played.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/Synth.h"
#include "engine/audio/detail/ToneCache.h"
#include "tests/support/TempDir.h"

using namespace sd;
using detail::ToneCache;

namespace {

// Checks that tones stored on disk come back exactly as computed, and that a stored entry is used
// only when it fits the definition and is intact. Each test points Synth at a folder inside its
// own temporary directory, calls Synth::tone, and then compares the samples, the hit and miss
// counters and the number of .f32 files. The counters and the folder setting are static, so tests
// compare counters with an earlier reading and TearDown clears the folder.
int entries(const std::filesystem::path& dir) {
    int n = 0;
    if (!std::filesystem::exists(dir)) return 0;
    for (const auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().extension() == ".f32") ++n;
    return n;
}

class ToneCacheTest : public ::testing::Test {
protected:
    // An empty path switches the disk cache off, so later tests do not use a folder that belonged
    // to this one.
    void TearDown() override { Synth::setDiskCache({}); }
    test::TempDir cache;
    // Nothing here creates this folder; storing the first entry has to.
    std::filesystem::path folder() const { return cache.path() / "sound"; }
};

const ToneDef kGlide{.wave = Wave::Square,
                     .frequency = 880,
                     .endFrequency = 220,
                     .seconds = 0.15f,
                     .volume = 0.3f,
                     .duty = 0.25f};

TEST_F(ToneCacheTest, EntriesAreReadBackBitForBitAndFollowTheDefinition) {
    const Synth::Samples computed = Synth::tone(kGlide);  // no folder: nothing is kept
    const Synth::Samples melody = Synth::melody("C4 E4 G4*2 - C5");
    EXPECT_EQ(entries(folder()), 0);

    Synth::setDiskCache(folder());
    const int hits = ToneCache::hits(), misses = ToneCache::misses();
    // The first call finds no entry, computes and stores it; the second reads it. Both must equal
    // the tone made without a cache.
    EXPECT_EQ(Synth::tone(kGlide), computed);
    EXPECT_EQ(ToneCache::misses(), misses + 1);
    EXPECT_EQ(Synth::tone(kGlide), computed);
    EXPECT_EQ(ToneCache::hits(), hits + 1);
    EXPECT_EQ(entries(folder()), 1);
    // A melody is made of tones: read back it is the same.
    EXPECT_EQ(Synth::melody("C4 E4 G4*2 - C5"), melody);
    EXPECT_EQ(Synth::melody("C4 E4 G4*2 - C5"), melody);

    // Any field of the definition makes another entry.
    ToneDef louder = kGlide;
    louder.volume = 0.31f;
    ToneDef later = kGlide;
    later.envelope.release = 0.06f;
    // Read after the melody, whose own tones may have added entries.
    const int before = entries(folder());
    EXPECT_NE(Synth::tone(louder), computed);
    EXPECT_NE(Synth::tone(later), computed);
    EXPECT_EQ(entries(folder()), before + 2);
    EXPECT_NE(ToneCache::key(louder), ToneCache::key(kGlide));
}

TEST_F(ToneCacheTest, ADamagedEntryIsComputedAgainAndRewritten) {
    Synth::setDiskCache(folder());
    const Synth::Samples computed = Synth::tone(kGlide);
    ASSERT_EQ(entries(folder()), 1);
    // The only entry, as asserted above, so the first file listed is the right one.
    const auto file = std::filesystem::directory_iterator(folder())->path();
    const auto size = std::filesystem::file_size(file);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Damage> damages = {
        {"cut short", [&] { std::filesystem::resize_file(file, size / 2); }},
        {"longer than its header", [&] { std::ofstream(file, std::ios::app) << "xyz"; }},
        {"another header", [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             // Replaces the fourth byte in place. The size stays right, so only looking at the
             // header can reveal it.
             f.seekp(3);
             f.put('?');
         }},
        {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
    };
    // Each round needs an intact file to damage, which the recomputation in the round before has
    // written.
    for (const Damage& d : damages) {
        d.apply();
        const int misses = ToneCache::misses();
        EXPECT_EQ(Synth::tone(kGlide), computed) << d.what;
        // A miss shows that the damaged entry was turned down, not read and found equal by chance.
        EXPECT_EQ(ToneCache::misses(), misses + 1) << d.what;
        EXPECT_EQ(std::filesystem::file_size(file), size) << d.what << ": written again";
    }
}

}  // namespace
