/*
 * Replaces a UI element's mesh with one textured quad for each character that has a sprite.
 * ModifyMesh drives it: it copies the host's vertices, ModifyVertices swaps them for glyph quads
 * laid out from GetStartPos, and the quads go back into the mesh. The vertex list and
 * quadTextures_ run in parallel, six vertices to a texture, so they must be filled together.
 */
#include "game/extras/ImageFontManger.h"

#include "engine/core/Utf8.h"
#include "engine/render/Texture.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Text.h"

using sd::ui::UiVertex;

char32_t ImageFontManger::glyphName(const std::string& name) {
    static const std::map<std::string, char32_t> words = {{"slash", U'/'},   {"colon", U':'},
                                                          {"percent", U'%'}, {"plus", U'+'},
                                                          {"minus", U'-'},   {"dot", U'.'}};
    if (auto it = words.find(name); it != words.end()) return it->second;
    if (name.empty()) return 0;
    // "u_A": an upper-case letter, named apart from its lower-case file on disks that fold case.
    if (name.size() == 3 && name.compare(0, 2, "u_") == 0) return static_cast<char32_t>(name[2]);
    // Other names are keyed by their first character alone, so two names that begin alike share a
    // key.
    std::size_t i = 0;
    return sd::utf8::decode(name, i);
}

sd::Vec2 ImageFontManger::glyphSize(const sd::Sprite& sprite) {
    return sprite.worldSize() * sd::SpriteLibrary::kSvgUnitsPerWorldUnit;
}

void ImageFontManger::onEnable() {
    buildDict();
}

void ImageFontManger::buildDict() {
    for (const sd::Sprite& s : sprites)
        if (s.valid()) spriteDict[glyphName(s.name)] = s;  // a later one replaces an earlier
}

void ImageFontManger::ModifyMesh(sd::ui::UiMesh& vh) {
    // Catches sprites that were assigned after onEnable found none.
    if (spriteDict.empty() && !sprites.empty()) buildDict();
    if (followText)
        if (const auto* host = entity().getComponent<sd::ui::Text>()) text = host->text();
    vertes.clear();
    vertes = vh.vertices();
    ModifyVertices(vertes);
    vh.clear();
    // Glyphs may have different textures, so each quad is added with its own: q = 2 takes vertices
    // 12 to 17.
    for (std::size_t q = 0; q < quadTextures_.size(); ++q)
        vh.addTriangles(quadTextures_[q],
                        std::vector<UiVertex>(vertes.begin() + static_cast<long>(q * 6),
                                              vertes.begin() + static_cast<long>(q * 6 + 6)));
}

void ImageFontManger::ModifyVertices(std::vector<UiVertex>& list) {
    quadTextures_.clear();
    if (list.empty()) return;  // the host draws nothing: neither do its glyphs
    // The host's first vertex lends its colour and normal to the glyphs, and must be read before
    // the list is cleared.
    const sd::Color color = list.front().color;
    const sd::Vec3 normal = list.front().normal;
    list.clear();
    sd::Vec2 at = GetStartPos();
    for (char32_t c : sd::utf8::decode(text)) {
        auto it = spriteDict.find(c);
        // A character without a sprite takes no quad and no advance; GetStartPos skips the same
        // ones, which keeps the measured width in step.
        if (it == spriteDict.end()) continue;
        const auto quad = CreateImage(it->second, at, color, normal);
        list.insert(list.end(), quad.begin(), quad.end());
        quadTextures_.push_back(it->second.texture.get());
        at.x += glyphSize(it->second).x + spacing;
    }
}

sd::Vec2 ImageFontManger::GetStartPos() const {
    float w = 0;
    for (char32_t c : sd::utf8::decode(text))
        if (auto it = spriteDict.find(c); it != spriteDict.end())
            w += glyphSize(it->second).x + spacing;
    // Spacing is counted after the last glyph too: two glyphs 10 wide with spacing 2 give w = 24
    // and a start at -12.
    return {-0.5f * w, 0};
}

std::vector<UiVertex> ImageFontManger::CreateImage(const sd::Sprite& sprite, sd::Vec2 p,
                                                   sd::Color color, sd::Vec3 normal) const {
    const sd::Vec2 size = glyphSize(sprite);
    sd::Vec2 tl, br;
    sd::ui::UiMesh::uvRect(sprite, tl, br);
    // Texture rows run down; local y runs up: the top edge samples the top row.
    const sd::Vec2 uv[4] = {{tl.x, tl.y}, {br.x, tl.y}, {tl.x, br.y}, {br.x, br.y}};
    const float top = p.y + size.y / 2, bottom = p.y - size.y / 2;
    const UiVertex topLeft{{p.x, top, 0}, normal, color, uv[0]};
    const UiVertex topRight{{p.x + size.x, top, 0}, normal, color, uv[1]};
    const UiVertex bottomLeft{{p.x, bottom, 0}, normal, color, uv[2]};
    const UiVertex bottomRight{{p.x + size.x, bottom, 0}, normal, color, uv[3]};
    // Two triangles share the bottomLeft to topRight diagonal; ModifyMesh's stride of six depends
    // on this count.
    return {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
}
