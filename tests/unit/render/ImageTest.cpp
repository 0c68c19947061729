// Pixels from SVG (rasterised at a scale), sprites from the art folder, and PNG screenshots
// drawn by the software renderer and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/AssetPaths.h"
#include "engine/render/Image.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace sd;
namespace fs = std::filesystem;

namespace {

const char* kSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <defs><linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="0%">
    <stop offset="0%" stop-color="#ff0000"/><stop offset="100%" stop-color="#0000ff"/>
  </linearGradient></defs>
  <rect x="0" y="0" width="20" height="20" fill="#3de0ff"/>
  <rect x="20" y="0" width="20" height="10" fill="url(#g)"/>
</svg>)svg";

fs::path tempDir(const char* name) {
    fs::path d = fs::temp_directory_path() /
                 (std::string("sd_render_") + name + "_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

void expectColor(const Image& img, int x, int y, Color want, int tolerance = 3) {
    Color got = img.pixel(x, y);
    EXPECT_NEAR(got.r8(), want.r8(), tolerance) << x << "," << y;
    EXPECT_NEAR(got.g8(), want.g8(), tolerance) << x << "," << y;
    EXPECT_NEAR(got.b8(), want.b8(), tolerance) << x << "," << y;
    EXPECT_NEAR(got.a8(), want.a8(), tolerance) << x << "," << y;
}

TEST(Svg, RasterisesShapesAndPercentGradients) {
    Image img = Image::rasteriseSvg(kSvg);
    ASSERT_EQ(img.width(), 40);
    ASSERT_EQ(img.height(), 20);
    expectColor(img, 10, 10, Color::rgb8(0x3d, 0xe0, 0xff));
    EXPECT_EQ(img.pixel(30, 15).a8(), 0);  // nothing drawn there
    Color left = img.pixel(21, 5), right = img.pixel(38, 5);
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.b, 0.2f);
    EXPECT_GT(right.b, 0.8f);  // the gradient runs across, not flat
}

TEST(Svg, ScaleRasterisesLargerNotBlurrier) {
    Image img = Image::rasteriseSvg(kSvg, 2.5f);
    ASSERT_EQ(img.width(), 100);
    ASSERT_EQ(img.height(), 50);
    expectColor(img, 49, 10, Color::rgb8(0x3d, 0xe0, 0xff));  // sharp edge at x = 50
    EXPECT_GT(img.pixel(51, 10).r, 0.8f);
}

TEST(Svg, BrokenFileNamesItself) {
    try {
        Image::rasteriseSvg("<svg nonsense", 1.0f, "ship.svg");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ship.svg"), std::string::npos);
    }
}

TEST(Image, BleedingColoursTransparentEdges) {
    Image img(3, 1, Color::clear());
    img.setPixel(0, 0, Color(1, 0, 0, 1));
    img.bleedEdges(2);
    Color c = img.pixel(1, 0);
    EXPECT_EQ(c.a8(), 0);
    EXPECT_EQ(c.r8(), 255);  // invisible but red, so filtering does not darken the edge
    EXPECT_EQ(img.pixel(2, 0).r8(), 255);
}

class SpriteLoad : public ::testing::Test {
protected:
    void SetUp() override {
        root = tempDir("root");
        fs::create_directories(root / "content/art/ui");
        std::ofstream(root / "content/art/ui/box.svg") << kSvg;
        AssetPaths::setContentRoot(root);
        SpriteLibrary::clear();
    }
    void TearDown() override {
        AssetPaths::reset();
        SpriteLibrary::clear();
        SpriteLibrary::setRasterScale(1.0f);
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(SpriteLoad, FromTheArtFolderCachedAndSizedInWorldUnits) {
    SpriteLibrary::setRasterScale(2.0f);
    Sprite a = Sprite::load("ui/box.svg");
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(a.name, "box");
    EXPECT_EQ(a.texture->width(), 80);
    EXPECT_FLOAT_EQ(a.pixelsPerUnit, 200.0f);
    EXPECT_EQ(a.worldSize(), Vec2(0.4f, 0.2f));  // 40 x 20 SVG units at 100 per world unit
    Sprite b = Sprite::load("ui/box.svg");
    EXPECT_EQ(a.texture, b.texture);
    Sprite half = a.sub({0, 0, 40, 40}, {0, 0});
    EXPECT_EQ(half.worldSize(), Vec2(0.2f, 0.2f));
    EXPECT_EQ(half.texture, a.texture);
}

// A window's renderer lets loaded art drop its pixels after the upload; any later reader
// (another renderer) gets the same pixels back from the file, and the size never changes.
TEST_F(SpriteLoad, ReleasedPixelsComeBackFromTheFileAndOwnPixelsStay) {
    SpriteLibrary::setRasterScale(2.0f);
    Sprite art = Sprite::load("ui/box.svg");
    const Image before = art.texture->image();
    art.texture->releaseImage();
    EXPECT_TRUE(art.texture->imageReleased());
    EXPECT_EQ(art.texture->width(), 80);
    EXPECT_EQ(art.texture->height(), 40);
    const Image& again = art.texture->image();
    EXPECT_FALSE(art.texture->imageReleased());
    ASSERT_EQ(again.width(), before.width());
    EXPECT_TRUE(std::equal(before.data(), before.data() + before.width() * before.height() * 4,
                           again.data()));

    // The file is gone: a blank picture of the same size, no throw.
    art.texture->releaseImage();
    fs::remove_all(root);
    EXPECT_EQ(art.texture->image().width(), 80);
    EXPECT_EQ(art.texture->image().pixel(5, 5).a8(), 0);

    // Pixels made in code, or changed in place, have nothing to come back from.
    auto made = Texture::create(Image(4, 4, Color::white()));
    made->releaseImage();
    EXPECT_FALSE(made->imageReleased());
    auto edited = Texture::create(Image(4, 4, Color::white()));
    edited->setReload([] { return Image(4, 4, Color::black()); });
    edited->mutableImage().setPixel(0, 0, Color::clear());
    edited->releaseImage();
    EXPECT_FALSE(edited->imageReleased());
    EXPECT_EQ(edited->image().pixel(1, 1).r8(), 255);
}

// With the raster cache on, loaded art holds no pixels until a renderer asks: the null
// renderer's runs and art loaded for a screen not shown yet cost no memory for pixels.
TEST_F(SpriteLoad, CachedArtReadsItsPixelsWhenFirstAsked) {
    SpriteLibrary::setRasterScale(2.0f);
    const Image drawn = Sprite::load("ui/box.svg").texture->image();  // cache off: made at once
    SpriteLibrary::clear();
    SpriteLibrary::setDiskCache(root / "cache");
    for (const char* pass : {"first start", "later start"}) {
        SCOPED_TRACE(pass);
        SpriteLibrary::clear();
        const std::size_t held = Texture::heldPixelBytes();
        Sprite art = Sprite::load("ui/box.svg");
        EXPECT_TRUE(art.texture->imageReleased());
        EXPECT_EQ(Texture::heldPixelBytes(), held);
        EXPECT_EQ(art.texture->width(), 80);
        EXPECT_EQ(art.worldSize(), Vec2(0.4f, 0.2f));
        const Image& pixels = art.texture->image();
        ASSERT_EQ(pixels.width(), 80);
        ASSERT_EQ(pixels.height(), 40);
        EXPECT_TRUE(std::equal(drawn.data(), drawn.data() + 80 * 40 * 4, pixels.data()));
        EXPECT_EQ(Texture::heldPixelBytes(), held + 80 * 40 * 4);
    }
    // The entry went away in between: rasterised again from the SVG, the same pixels.
    SpriteLibrary::clear();
    Sprite art = Sprite::load("ui/box.svg");
    fs::remove_all(root / "cache");
    const Image& pixels = art.texture->image();
    ASSERT_EQ(pixels.width(), 80);
    EXPECT_TRUE(std::equal(drawn.data(), drawn.data() + 80 * 40 * 4, pixels.data()));
    SpriteLibrary::setDiskCache({});
}

TEST_F(SpriteLoad, MissingSpriteNamesTheFile) {
    try {
        Sprite::load("ui/nothing.svg");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("nothing.svg"), std::string::npos);
    }
}

TEST(AssetPaths, FindsTheSourceTreeFromTheEnvironment) {
    AssetPaths::reset();
    const char* env = std::getenv("SD_SOURCE_DIR");
    if (!env) GTEST_SKIP() << "SD_SOURCE_DIR not set";
    EXPECT_EQ(fs::canonical(AssetPaths::contentRoot()), fs::canonical(env));
    EXPECT_TRUE(fs::exists(AssetPaths::underRoot("samples/art/ship.svg")));
}

// A software-rendered frame: background, a tinted textured quad and a rotated solid one.
Image drawFrame(const PostEffect* effect = nullptr) {
    SdlRendererConfig cfg;
    cfg.target = SdlRendererConfig::Target::Surface;
    cfg.width = 64;
    cfg.height = 32;
    auto r = createSdlRenderer(cfg);
    auto tex = Texture::create(Image(4, 4, Color::white()));
    r->beginFrame(Color::rgb8(7, 11, 26));
    if (effect) r->beginPostEffect();
    QuadDraw q;
    q.texture = tex.get();
    q.position = {16, 16};
    q.size = {16, 16};
    q.tint = Color::rgb8(255, 128, 0);
    r->drawQuad(q);
    QuadDraw solid;
    solid.position = {48, 16};
    solid.size = {10, 10};
    solid.angle = 45;
    solid.tint = Color::rgb8(0, 255, 0);
    r->drawQuad(solid);
    if (effect) r->endPostEffect(*effect);
    Image out;
    EXPECT_TRUE(r->readPixels(out));
    r->endFrame();
    return out;
}

TEST(Screenshot, SoftwareFrameWrittenAsPngAndReadBack) {
    fs::path dir = tempDir("shot");
    Image frame = drawFrame();
    ASSERT_TRUE(frame.savePng(dir / "sub/frame.png"));  // folders are made
    Image back = Image::loadFile(dir / "sub/frame.png");
    ASSERT_EQ(back.width(), 64);
    ASSERT_EQ(back.height(), 32);
    expectColor(back, 1, 1, Color::rgb8(7, 11, 26));
    expectColor(back, 16, 16, Color::rgb8(255, 128, 0));
    expectColor(back, 48, 16, Color::rgb8(0, 255, 0));
    expectColor(back, 48, 10, Color::rgb8(0, 255, 0));  // the rotated square's corner reaches up
    expectColor(back, 43, 11, Color::rgb8(7, 11, 26));  // ... and its old corner is empty
    fs::remove_all(dir);
}

TEST(Screenshot, UnwritablePathReportsFailure) {
    Image img(2, 2, Color::white());
    EXPECT_FALSE(img.savePng("/proc/no/such/dir/x.png"));
    EXPECT_FALSE(Image().savePng(fs::temp_directory_path() / "sd_empty.png"));
}

TEST(PostEffectPass, AtRestPassesThroughAndDriftSplitsChannels) {
    const Image plain = drawFrame();
    PostEffect rest("AnalogGlitch");
    const Image same = drawFrame(&rest);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(same.rgba(x, y), plain.rgba(x, y)) << x << "," << y;

    PostEffect drift("AnalogGlitch");
    drift.setVector("_ColorDrift", {0.1f, 1.5707964f, 0, 0});  // sin = 1: green/blue 6.4 px right
    const Image split = drawFrame(&drift);
    // The orange quad spans x 8..24: at its left edge only red is left, past its right edge
    // only the moved green is.
    Color left = split.pixel(9, 16), right = split.pixel(27, 16);
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.g, 0.15f);
    EXPECT_LT(right.r, 0.15f);
    EXPECT_GT(right.g, 0.4f);
    PostEffect off("AnalogGlitch");
    off.setVector("_ColorDrift", {0.1f, 1.5707964f, 0, 0});
    off.setEnabled(false);
    const Image disabled = drawFrame(&off);
    EXPECT_EQ(disabled.rgba(9, 16), plain.rgba(9, 16));
}

}  // namespace
