// The texts of a run drawn in the picture-glyph font (glyph_font.json): the sector banner's
// number, and the frame-rate readout at the bottom of the screen (with the show_fps setting).
#include <string>
#include <vector>

#include "content/DataFiles.h"
#include "content/scenes/game/GameScene.h"
#include "content/scenes/game/GameSceneRefs.h"
#include "content/scenes/game/HudParts.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/extras/FPSshow.h"
#include "game/extras/ImageFontManger.h"

using sd::ui::RectSpec;

namespace content {

namespace {

// The sprites keep the order of the data file's glyph list, so reordering that list changes which
// picture sits at each index.
struct GlyphFont {
    std::vector<sd::Sprite> sprites;
    float spacing = 0;
};

GlyphFont loadGlyphFont() {
    const sd::JsonReader data = loadData("glyph_font.json");
    GlyphFont f;
    const std::string folder = data["folder"].asString();
    for (const auto& g : data["glyphs"].elements())
        f.sprites.push_back(sd::Sprite::load(folder + "/" + g.asString() + ".svg"));
    // An empty list is reported here, against its key in the data, before any text is set up with
    // a font that has nothing to draw.
    if (f.sprites.empty()) data["glyphs"].fail("expected at least one glyph");
    f.spacing = data["spacing"].asFloat();
    return f;
}

// Each host gets its own copy of the sprite list, so the GlyphFont passed in may be a local that
// ends with the caller.
ImageFontManger& useGlyphs(sd::Entity& host, const GlyphFont& f) {
    auto& font = host.addComponent<ImageFontManger>();
    font.sprites = f.sprites;
    font.spacing = f.spacing;
    font.followText = true;
    return font;
}

}  // namespace

void buildGlyphTexts(GameSceneRefs& refs) {
    if (!refs.hud) return;
    const GlyphFont font = loadGlyphFont();
    const sd::JsonReader data = loadData("glyph_font.json");

    // The path must match the names the HUD section gave its entities. If it finds nothing, the
    // banner is skipped and the readout is still built.
    if (sd::Entity* number = refs.hud->findPath("banner/band/number")) {
        useGlyphs(*number, font);
        const float s = data["bannerNumber"]["scale"].asFloat();
        number->setLocalScale({s, s, 1});
    }

    const float s = data["fpsReadout"]["scale"].asFloat();
    auto& readout = hud::text(*refs.hud, "FPSshow", RectSpec::at({0.5f, 0}, {240, 50}, {0, 16}),
                              "FPS", 20, hud::colors::kCyan);
    readout.entity().setLocalScale({s, s, 1});
    useGlyphs(readout.entity(), font);
    readout.entity().addComponent<FPSshow>().fpsText = &readout;
    // The readout is built in every run with a HUD, and the setting only decides whether it starts
    // active: 0 hides it, any other value shows it.
    readout.entity().setActive(sd::Settings::current().showFps != 0);
}

}  // namespace content
