/*
 * Breaks text into lines, measures them and places a glyph for each character that has an image.
 * Runs are first flattened into parallel arrays with one entry per code point, so a single index
 * reaches the character, its style and its advance. Line breaking sees only characters and
 * advances, and returns index ranges into those arrays. Measuring and full layout share that path
 * and part only before glyphs are fetched, so their sizes agree.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"

namespace sd {
namespace {

bool isClosingMark(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"，。、！？；：）」』》〉】〕…—～·”’％,.!?;:)]}%ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool isOpeningMark(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『《〈【〔“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// May a line break fall between a and b?
bool canBreakBetween(char32_t a, char32_t b) {
    // The order of these tests matters. In "a  b" the only break is after the second space, and a
    // closing mark cannot start a line even when a space comes before it.
    if (isSpace(b)) return false;  // break after the spaces, not before them
    if (isClosingMark(b) || isOpeningMark(a)) return false;
    if (isSpace(a)) return true;
    return TextLayout::isCjk(a) || TextLayout::isCjk(b);
}

}  // namespace

bool TextLayout::isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // extension planes
}

std::vector<std::pair<int, int>> TextLayout::wrap(std::u32string_view text,
                                                  const std::function<float(int)>& advance,
                                                  float maxWidth) {
    std::vector<std::pair<int, int>> lines;
    const int n = static_cast<int>(text.size());
    int start = 0;
    float width = 0;
    // Index of the character that would start the next line, or -1 when this line has no break
    // yet.
    int lastBreak = -1;
    auto trimmedEnd = [&](int from, int end) {
        while (end > from && isSpace(text[end - 1])) --end;
        return end;
    };
    // A wrapped paragraph does not end on a lone character (a widow, shunned in Chinese
    // typesetting): the line before gives its last character to the last line.
    bool wrapped = false;
    // With lines [0,5) and [5,6), the result is [0,4) and [4,6). Nothing moves if spaces were
    // trimmed at the wrap, if the earlier line would keep fewer than two characters, or if the new
    // break is forbidden, as inside a cut Latin word.
    auto closeParagraph = [&](int end) {
        if (wrapped && !lines.empty()) {
            const int first = start;
            int visible = 0;
            for (int j = first; j < end; ++j) visible += isSpace(text[j]) ? 0 : 1;
            auto& prev = lines.back();
            const int give = prev.second - 1;
            if (visible == 1 && prev.second == first && give - prev.first >= 2 &&
                canBreakBetween(text[give - 1], text[give]))
                prev.second = give, start = give;
        }
        // Added even when empty, so empty text gives one line and "a\n" gives two.
        lines.emplace_back(start, end);
        wrapped = false;
    };
    for (int i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            closeParagraph(i);
            start = i + 1;
            width = 0;
            lastBreak = -1;
            continue;
        }
        if (i > start && canBreakBetween(text[i - 1], c)) lastBreak = i;
        float w = advance(i);
        // Spaces may hang past the edge without causing a wrap. Requiring i > start puts at least
        // one character on each wrapped line, even if it is wider than maxWidth.
        if (maxWidth > 0 && !isSpace(c) && i > start && width + w > maxWidth) {
            // With no break point on the line, the word is cut just before the character that does
            // not fit.
            int end = lastBreak > start ? lastBreak : i;
            lines.emplace_back(start, trimmedEnd(start, end));
            start = end;
            wrapped = true;
            width = 0;
            lastBreak = -1;
            // Characters after the break move to the new line, so their width and break points are
            // counted again. For "ab cd" with advances of 1 and a width of 4, d overflows, the
            // first line is [0,2), and c is carried over with width 1 before d is added.
            for (int j = start; j < i; ++j) {
                if (j > start && canBreakBetween(text[j - 1], text[j])) lastBreak = j;
                width += advance(j);
            }
            if (i > start && canBreakBetween(text[i - 1], c)) lastBreak = i;
        }
        width += w;
    }
    closeParagraph(n);
    return lines;
}

TextBlock TextLayout::layout(std::string_view markup, const TextLayoutOptions& options, bool rich) {
    return layout(rich ? RichText::parse(markup) : RichText::plain(markup), options);
}

Vec2 TextLayout::measure(std::string_view markup, const TextLayoutOptions& options, bool rich) {
    // The size needs the advances and the line metrics only: no glyph is placed, so measuring
    // rasterises nothing.
    return lay(rich ? RichText::parse(markup) : RichText::plain(markup), options, false).size;
}

TextBlock TextLayout::layout(const RichText& text, const TextLayoutOptions& options) {
    return lay(text, options, true);
}

TextBlock TextLayout::lay(const RichText& text, const TextLayoutOptions& options, bool place) {
    TextBlock block;
    // Pixel values are divided by this below, so zero or a negative value is replaced by 1.
    block.pixelsPerUnit = options.pixelsPerUnit > 0 ? options.pixelsPerUnit : 1.0f;
    const float ppu = block.pixelsPerUnit;
    std::shared_ptr<Font> font = options.font ? options.font : Font::defaultFont();

    struct Char {
        char32_t c;
        float size;  // text units
        const RichStyle* style;
    };
    std::u32string chars;
    std::vector<Char> info;
    for (const RichRun& run : text.runs()) {
        float size = run.style.sizeFor(options.size);
        for (char32_t c : utf8::decode(run.text)) {
            chars.push_back(c);
            info.push_back({c, size, &run.style});
        }
    }
    block.charCount = static_cast<int>(chars.size());

    std::vector<float> advances(chars.size());
    // Measured at the screen pixel size, then converted back: size 20 at 2 pixels per unit asks
    // for a 40-pixel font, and an advance of 24 pixels becomes 12 text units.
    for (std::size_t i = 0; i < chars.size(); ++i)
        advances[i] = font->advance(chars[i], info[i].size * ppu, info[i].style->bold) / ppu;
    auto ranges = wrap(
        chars, [&](int i) { return advances[i]; }, options.maxWidth);

    const Font::Metrics base = font->metrics(options.size * ppu);
    float top = 0, widest = 0;
    for (auto [first, end] : ranges) {
        TextLine line;
        line.firstChar = first;
        line.endChar = end;
        line.top = top;
        float ascent = 0, height = 0;
        for (int i = first; i < end; ++i) {
            // Mixed sizes share one baseline, set by the largest ascent on the line; the line
            // height is the largest too.
            Font::Metrics m = font->metrics(info[i].size * ppu);
            ascent = std::max(ascent, m.ascent / ppu);
            height = std::max(height, m.lineHeight / ppu);
        }
        // An empty line has no characters to measure, so it takes the untagged text's metrics and
        // still occupies its height.
        if (end == first) {
            ascent = base.ascent / ppu;
            height = base.lineHeight / ppu;
        }
        // Lines ended by a newline or by the end of the text still hold their trailing spaces,
        // which would shift centred and right-aligned text if counted.
        int visibleEnd = end;
        while (visibleEnd > first && isSpace(chars[visibleEnd - 1])) --visibleEnd;
        for (int i = first; i < visibleEnd; ++i) line.width += advances[i];
        line.baseline = top + ascent;
        line.height = height * options.lineSpacing;
        top += line.height;
        widest = std::max(widest, line.width);
        block.lines.push_back(line);
    }
    const float boxWidth = options.maxWidth > 0 ? options.maxWidth : widest;
    block.size = {boxWidth, top};
    if (!place) return block;

    for (std::size_t li = 0; li < block.lines.size(); ++li) {
        TextLine& line = block.lines[li];
        if (options.align == TextAlign::Center) line.x = (boxWidth - line.width) * 0.5f;
        if (options.align == TextAlign::Right) line.x = boxWidth - line.width;
        float pen = line.x;
        for (int i = line.firstChar; i < line.endChar; ++i) {
            const Char& ch = info[i];
            // The index also counts spaces and newlines, as charCount does, so a maxVisible equal
            // to charCount reveals the whole text.
            if (options.maxVisible < 0 || i < options.maxVisible) {
                Font::Glyph g = font->glyph(ch.c, ch.size * ppu, ch.style->bold);
                if (g.texture) {
                    PlacedGlyph pg;
                    pg.codepoint = ch.c;
                    pg.texture = g.texture;
                    pg.source = g.source;
                    pg.rect = {pen + g.offsetX / ppu, line.baseline + g.offsetY / ppu,
                               g.width / ppu, g.height / ppu};
                    pg.tagged = ch.style->color.has_value();
                    pg.color = ch.style->color.value_or(Color::white());
                    pg.effects = ch.style->effects;
                    pg.charIndex = i;
                    pg.line = static_cast<int>(li);
                    block.glyphs.push_back(pg);
                }
            }
            // The pen moves on for hidden characters and those without an image too, so text
            // revealed later lands in its final place.
            pen += advances[i];
        }
    }
    return block;
}

}  // namespace sd
