#pragma once
// Lays rich text out into positioned glyphs: lines broken at '\n', and, when a width is
// given, wrapped at spaces for Latin text and between any two CJK characters (a closing
// mark such as "，" or "。" never starts a line, an opening one never ends it; a word too
// long for the line is cut). Positions are in text units (canvas pixels for the UI, world
// units for world text) from the block's top-left, y down; glyphs are rasterised at
// pixelsPerUnit screen pixels per text unit so they stay sharp on screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

namespace sd {

class Font;
class RichText;
class Texture;

enum class TextAlign { Left, Center, Right };

struct TextLayoutOptions {
    std::shared_ptr<Font> font;  // nullptr: Font::defaultFont()
    float size = 32.0f;          // text units: the font size of untagged text
    float pixelsPerUnit = 1.0f;  // screen pixels per text unit
    float maxWidth = 0.0f;       // text units; 0 or less: no wrapping
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    int maxVisible = -1;       // characters given glyphs (-1: all); the line breaks stay those
                               // of the whole text, so typed text does not re-flow
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    const Texture* texture = nullptr;  // valid while the font lives
    IntRect source{};                  // atlas pixels
    Rect rect{};                       // text units, from the block's top-left, y down
    Color color = Color::white();      // the tag colour when tagged, else white
    bool tagged = false;               // true: colour from a tag (keeps its rgb when tinted)
    std::uint32_t effects = 0;         // RichText::effectBit flags
    int charIndex = 0;                 // visible-character index
    int line = 0;
};

struct TextLine {
    float x = 0;         // text units: left edge after alignment
    float width = 0;     // without trailing spaces
    float top = 0;       // text units from the block's top
    float baseline = 0;  // from the block's top
    float height = 0;
    int firstChar = 0;  // visible-character range [firstChar, endChar)
    int endChar = 0;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    Vec2 size;  // text units: width (maxWidth when wrapping) and height of all lines
    float pixelsPerUnit = 1.0f;
    int charCount = 0;
};

class TextLayout {
public:
    static TextBlock layout(const RichText& text, const TextLayoutOptions& options);
    /// Parses `markup` (or takes it as plain text when rich is false) and lays it out.
    static TextBlock layout(std::string_view markup, const TextLayoutOptions& options,
                            bool rich = true);
    /// Size in text units.
    static Vec2 measure(std::string_view markup, const TextLayoutOptions& options,
                        bool rich = true);

    /// The line breaking alone: given the characters and each one's advance, the lines as
    /// [first, end) index ranges of `text`. Break characters ('\n') and the spaces at a wrap
    /// belong to no line.
    static std::vector<std::pair<int, int>> wrap(std::u32string_view text,
                                                 const std::function<float(int)>& advance,
                                                 float maxWidth);
    /// CJK ideographs, kana, hangul, CJK punctuation and full-width forms.
    static bool isCjk(char32_t c);

private:
    /// The lines and the size; the glyphs too when `place` (measuring needs no glyph image).
    static TextBlock lay(const RichText& text, const TextLayoutOptions& options, bool place);
};

}  // namespace sd
