// Rasterised SVG art kept on disk: a second load reads the entry, changed art or another
// scale makes a new one, and a damaged entry is rasterised again instead of being shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/render/detail/RasterCache.h"
#include "tests/support/TempDir.h"

using namespace sd;
using detail::RasterCache;

namespace {

void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string svg(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8">)") +
           R"(<rect x="0" y="0" width="8" height="8" fill=")" + fill + R"("/></svg>)";
}

int entries(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir))
        if (f.path().extension() == ".rgba") ++n;
    return n;
}

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override { RasterCache::setFolder(cache.path() / "raster"); }
    void TearDown() override { RasterCache::setFolder({}); }
    test::TempDir art, cache;
};

TEST_F(RasterCacheTest, EntriesAreReadBackAndFollowTheArtAndTheScale) {
    const auto file = art.path() / "box.svg";
    write(file, svg("#ff0000"));
    const int hits = RasterCache::hits(), misses = RasterCache::misses();
    const Image first = RasterCache::svg(file, 1.0f);
    EXPECT_EQ(RasterCache::misses(), misses + 1);
    const Image again = RasterCache::svg(file, 1.0f);
    EXPECT_EQ(RasterCache::hits(), hits + 1);
    ASSERT_EQ(again.width(), first.width());
    ASSERT_EQ(again.height(), first.height());
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) ASSERT_EQ(again.rgba(x, y), first.rgba(x, y));
    EXPECT_EQ(first.rgba(2, 2), 0xff0000ffu);

    // Twice the scale: a new entry at twice the size.
    EXPECT_EQ(RasterCache::svg(file, 2.0f).width(), 2 * first.width());
    // Changed art: rasterised again, never the old picture.
    write(file, svg("#00ff00"));
    EXPECT_EQ(RasterCache::svg(file, 1.0f).rgba(2, 2), 0x00ff00ffu);
    EXPECT_EQ(entries(cache.path() / "raster"), 3);
}

TEST_F(RasterCacheTest, ADamagedEntryIsRasterisedAgain) {
    const auto file = art.path() / "box.svg";
    write(file, svg("#0000ff"));
    RasterCache::svg(file, 1.0f);
    for (const auto& f : std::filesystem::directory_iterator(cache.path() / "raster"))
        std::filesystem::resize_file(f.path(), 20);  // cut short, as a full disk would
    const int misses = RasterCache::misses();
    EXPECT_EQ(RasterCache::svg(file, 1.0f).rgba(2, 2), 0x0000ffffu);
    EXPECT_EQ(RasterCache::misses(), misses + 1);
    EXPECT_THROW(RasterCache::svg(art.path() / "missing.svg", 1.0f), std::runtime_error);
}

// find() is how sprites load: the pixels stay in the entry until a renderer asks for them.
TEST_F(RasterCacheTest, FindGivesTheSizeAndTheEntryNotThePixels) {
    const auto file = art.path() / "box.svg";
    write(file, svg("#ff0000"));
    const Image drawn = [&] {
        RasterCache::setFolder({});
        Image img = RasterCache::svg(file, 2.0f);
        RasterCache::setFolder(cache.path() / "raster");
        return img;
    }();

    // A miss rasterises, stores and lets go; a hit reads the header only. Either way read()
    // then gives exactly what svg() gives.
    for (const char* pass : {"miss", "hit"}) {
        SCOPED_TRACE(pass);
        const RasterCache::Raster r = RasterCache::find(file, 2.0f);
        EXPECT_EQ(r.width, 32);
        EXPECT_EQ(r.height, 16);
        EXPECT_TRUE(r.image.empty());
        ASSERT_FALSE(r.entry.empty());
        Image back;
        ASSERT_TRUE(RasterCache::read(r.entry, r.key, back));
        ASSERT_EQ(back.width(), drawn.width());
        EXPECT_TRUE(std::equal(drawn.data(), drawn.data() + 32 * 16 * 4, back.data()));
    }
    EXPECT_EQ(entries(cache.path() / "raster"), 1);

    // An entry that went away, or another key, reads as nothing.
    const RasterCache::Raster r = RasterCache::find(file, 2.0f);
    Image back;
    EXPECT_FALSE(RasterCache::read(r.entry, r.key + 1, back));
    std::filesystem::remove(r.entry);
    EXPECT_FALSE(RasterCache::read(r.entry, r.key, back));

    // No cache, or one that cannot be written (its folder is a file): the pixels themselves.
    for (bool off : {true, false}) {
        SCOPED_TRACE(off ? "cache off" : "cache not writable");
        if (off) {
            RasterCache::setFolder({});
        } else {
            write(cache.path() / "blocked", "a file, not a folder");
            RasterCache::setFolder(cache.path() / "blocked");
        }
        const RasterCache::Raster kept = RasterCache::find(file, 2.0f);
        EXPECT_TRUE(kept.entry.empty());
        ASSERT_EQ(kept.image.width(), 32);
        EXPECT_EQ(kept.image.rgba(2, 2), 0xff0000ffu);
    }
}

}  // namespace
