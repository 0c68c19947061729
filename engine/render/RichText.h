#pragma once
// Rich-text markup shared by world text and the UI. Tags:
//   <color=#rrggbb> <color=#rrggbbaa> <color=name> ... </color>   (names as in HTML: red,
//                                                                   green = #008000, lime, ...)
//   <b> ... </b>          bold
//   <size=N> ... </size>  N in the text's own units (canvas pixels, world units); N% scales
//   <shake> ... </shake>  an effect tag: no change of look here, reported as a span of
//                         characters so the text widget can animate those glyphs
// Tags nest. Unknown or malformed tags are shown as plain text; a closing tag without its
// opening tag is dropped; an opening tag never closed runs to the end.
// Character positions count visible characters (Unicode code points), tags excluded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Utf8.h"

namespace sd {

struct RichStyle {
    std::optional<Color> color;  // from a colour tag; none = the text's own colour
    bool bold = false;
    std::optional<float> size;  // absolute size from a size tag, text units
    float sizeScale = 1.0f;     // from percentage size tags
    std::uint32_t effects = 0;  // one bit per effect tag (RichText::effectBit)
    bool operator==(const RichStyle&) const = default;

    /// The size this run is drawn at for a text whose own size is `base`.
    float sizeFor(float base) const { return (size ? *size : base) * sizeScale; }
};

struct RichRun {
    std::string text;  // UTF-8, tags removed
    RichStyle style;
    int firstChar = 0;  // visible-character index of the run's first character
    bool operator==(const RichRun&) const = default;
};

struct RichEffectSpan {
    std::string name;  // "shake"
    int begin = 0;     // first visible character
    int end = 0;       // one past the last
    bool operator==(const RichEffectSpan&) const = default;
};

class RichText {
public:
    /// Parses markup into styled runs (adjacent text of equal style merges into one run).
    static RichText parse(std::string_view markup);
    /// Text taken as it is, one run, no tags.
    static RichText plain(std::string_view text);

    const std::vector<RichRun>& runs() const { return runs_; }
    const std::vector<RichEffectSpan>& effects() const { return effects_; }
    /// Visible characters.
    int length() const { return length_; }
    /// The visible text (tags removed).
    std::string plainText() const;

    /// Visible characters in `markup`.
    static int visibleLength(std::string_view markup);
    /// The first `count` visible characters of `markup` with every tag before them kept
    /// whole, and the closing tags that directly follow the last one (for typing text out).
    static std::string prefix(std::string_view markup, int count);

    /// The bit for an effect tag name (registers unknown names; "shake" is bit 0).
    static std::uint32_t effectBit(std::string_view name);
    /// True when `name` is a registered effect tag.
    static bool isEffectTag(std::string_view name);

private:
    std::vector<RichRun> runs_;
    std::vector<RichEffectSpan> effects_;
    int length_ = 0;
};

/// UTF-8 helpers used by text code.

}  // namespace sd
