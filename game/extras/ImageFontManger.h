#pragma once
// A picture-glyph font: a mesh modifier on a UI graphic that replaces the graphic's geometry
// with one textured quad per character of `text` that has a glyph, laid out left to right from
// x = -W/2 (W: the glyphs' widths plus a spacing after each, so a string sits half a spacing
// left of centre) on the graphic's origin, vertically centred on it. Characters without a
// glyph are skipped and take no room. The quads take the colour and facing of the host's
// first vertex, so tinting the host tints the glyphs; a host that draws nothing draws no
// glyphs.
//
// Glyphs are keyed by the first character of their sprite's name (the art file's stem:
// "7.svg" is the glyph of '7'; names that cannot be file names use a word: "slash" is '/',
// "u_A" is 'A'; see glyphName). Sizes are the sprite's design size in canvas pixels (its SVG
// units), so the layout does not change with the raster scale.
//
// With followText on and a Text host, `text` is the host's text at each rebuild (a counter
// that sets its Text keeps working unchanged).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiMesh.h"

class ImageFontManger : public sd::Behaviour, public sd::ui::MeshModifier {
public:
    void onEnable() override;
    void modifyMesh(sd::ui::UiMesh& mesh) override { ModifyMesh(mesh); }

    void ModifyMesh(sd::ui::UiMesh& vh);
    void ModifyVertices(std::vector<sd::ui::UiVertex>& list);
    sd::Vec2 GetStartPos() const;
    std::vector<sd::ui::UiVertex> CreateImage(const sd::Sprite& sprite, sd::Vec2 startPos,
                                              sd::Color color, sd::Vec3 normal) const;

    /// The character a glyph sprite stands for: the first character of its name, or the
    /// character a word names ("slash" '/', "colon" ':', "percent" '%', "plus" '+',
    /// "minus" '-', "dot" '.', "x" stays 'x'; "u_A" is 'A', named apart from "a" for disks that
    /// fold case).
    static char32_t glyphName(const std::string& spriteName);
    /// A glyph's size in canvas pixels (the sprite's design size).
    static sd::Vec2 glyphSize(const sd::Sprite& sprite);

    // Designer fields.
    std::vector<sd::Sprite> sprites;
    std::string text;
    float spacing = 0.0f;  // canvas pixels after every glyph
    bool followText = false;

    std::map<char32_t, sd::Sprite> spriteDict;
    std::vector<sd::ui::UiVertex> vertes;

private:
    void buildDict();
    std::vector<const sd::Texture*> quadTextures_;  // one per six vertices of vertes
};
