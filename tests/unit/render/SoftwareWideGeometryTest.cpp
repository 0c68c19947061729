// SDL's software rasteriser samples textured triangles that are about 2000 screen pixels across
// or more outside their texture: a full-screen image on a wide phone screen (2340 x 1080) drew
// pieces of other textures. The software renderer cuts such triangles into smaller ones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace {

TEST(SoftwareWideGeometryTest, AWideTexturedQuadShowsOnlyItsOwnTexture) {
    // Bright textures around the one drawn, so stray reads have something to find.
    std::vector<sd::Sprite> others;
    for (int i = 0; i < 8; ++i)
        others.push_back(sd::Sprite::fromImage(sd::Image(256, 256, sd::Color::white())));
    // Clear everywhere but a red rim one pixel wide.
    sd::Image frame(480, 270);
    for (int x = 0; x < 480; ++x) {
        frame.setPixel(x, 0, sd::Color(1, 0, 0, 1));
        frame.setPixel(x, 269, sd::Color(1, 0, 0, 1));
    }
    const sd::Sprite overlay = sd::Sprite::fromImage(frame);

    for (float width : {1920.0f, 2048.0f, 2340.0f, 3000.0f}) {
        std::unique_ptr<sd::Renderer> r;
        try {
            sd::SdlRendererConfig cfg;
            cfg.target = sd::SdlRendererConfig::Target::Surface;
            cfg.width = static_cast<int>(width);
            cfg.height = 1080;
            r = sd::createSdlRenderer(cfg);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no software renderer here: " << e.what();
        }
        r->beginFrame(sd::Color::black());
        for (const auto& o : others) {
            sd::QuadDraw q;
            q.texture = o.texture.get();
            q.position = {4, 4};
            q.size = {2, 2};
            r->drawQuad(q);
        }
        // Two triangles as the UI writes a rect: the diagonal from top-right to bottom-left.
        const sd::Color c = sd::Color::white();
        const std::vector<sd::Vertex> v = {{{0, 0}, c, {0, 0}},     {{width, 0}, c, {1, 0}},
                                           {{0, 1080}, c, {0, 1}},  {{0, 1080}, c, {0, 1}},
                                           {{width, 0}, c, {1, 0}}, {{width, 1080}, c, {1, 1}}};
        r->drawTriangles(v, overlay.texture.get(), {}, sd::BlendMode::Alpha);
        sd::Image shot;
        ASSERT_TRUE(r->readPixels(shot));
        r->endFrame();
        int stray = 0;
        for (int y = 40; y < 1040; y += 4)
            for (int x = 40; x < static_cast<int>(width) - 40; x += 4) {
                const sd::Color p = shot.pixel(x, y);
                if (p.r + p.g + p.b > 0.05f) ++stray;
            }
        EXPECT_EQ(stray, 0) << "width " << width;
        EXPECT_GT(shot.pixel(static_cast<int>(width) / 2, 0).r, 0.5f) << "the rim is drawn";
    }
}

}  // namespace
