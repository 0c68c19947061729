/*
 * Reads rich-text markup into styled runs and effect spans, and cuts markup to a number of visible
 * characters. Both parse and prefix drive tokenize, which splits the input into literal text and
 * tags accepted by parseTag; anything it rejects stays visible as text. Positions and lengths
 * count decoded characters, not bytes. Effect tags are recognised through a process-wide registry
 * guarded by a mutex, so an effect name has to be registered through effectBit before markup using
 * it is parsed.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <functional>
#include <mutex>

#include "engine/core/CharConv.h"

namespace sd {

// ---------------------------------------------------------------- tags

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};
// The HTML colour names rich text writers expect (green is the darker HTML green).
constexpr std::array<NamedColor, 23> kColorNames{{
    {"aqua", Color::rgb8(0, 255, 255)},        {"black", Color::rgb8(0, 0, 0)},
    {"blue", Color::rgb8(0, 0, 255)},          {"brown", Color::rgb8(165, 42, 42)},
    {"cyan", Color::rgb8(0, 255, 255)},        {"darkblue", Color::rgb8(0, 0, 160)},
    {"fuchsia", Color::rgb8(255, 0, 255)},     {"green", Color::rgb8(0, 128, 0)},
    {"grey", Color::rgb8(128, 128, 128)},      {"gray", Color::rgb8(128, 128, 128)},
    {"lightblue", Color::rgb8(173, 216, 230)}, {"lime", Color::rgb8(0, 255, 0)},
    {"magenta", Color::rgb8(255, 0, 255)},     {"maroon", Color::rgb8(128, 0, 0)},
    {"navy", Color::rgb8(0, 0, 128)},          {"olive", Color::rgb8(128, 128, 0)},
    {"orange", Color::rgb8(255, 165, 0)},      {"purple", Color::rgb8(128, 0, 128)},
    {"red", Color::rgb8(255, 0, 0)},           {"silver", Color::rgb8(192, 192, 192)},
    {"teal", Color::rgb8(0, 128, 128)},        {"white", Color::rgb8(255, 255, 255)},
    {"yellow", Color::rgb8(255, 255, 0)},
}};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which UTF-8
// bytes can be where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Trims outside and inside the quotes. The size check keeps a lone quote character from counting
// as both the opening and the closing one.
std::string_view unquote(std::string_view s) {
    s = trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return trim(s);
}

// Accepts '#' followed by 3, 6 or 8 digits, or a listed name in any letter case.
std::optional<Color> parseColor(std::string_view v) {
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        if (v.size() != 4 && v.size() != 7 && v.size() != 9) return std::nullopt;
        return Color::parse(v);
    }
    std::string l = lower(v);
    for (const auto& n : kColorNames)
        if (n.name == l) return n.color;
    return std::nullopt;
}

// The whole text must be a number above zero. Writing the test as !(out > 0) also rejects NaN,
// which out <= 0 would let through.
std::optional<float> parseNumber(std::string_view v) {
    float out = 0;
    auto [p, ec] = chars::fromChars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || p != v.data() + v.size() || !(out > 0)) return std::nullopt;
    return out;
}

// Names are only ever appended, because a name's index is its bit number in a style's effects
// mask. The mutex guards the list.
struct Effects {
    std::mutex mutex;
    std::vector<std::string> names{"shake"};
};
Effects& effectRegistry() {
    static Effects e;
    return e;
}

/// One recognised tag.
struct Tag {
    enum class Kind { Bold, Color, Size, Effect } kind = Kind::Bold;
    bool closing = false;
    Color color{};
    std::optional<float> size{};  // absolute
    float scale = 1.0f;           // percentage
    std::string effect;
};

std::optional<Tag> parseTag(std::string_view body) {
    Tag t;
    // A tag name follows '<' (or "</") directly: "a < b > c" is text.
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    if (body.empty() || std::isspace(static_cast<unsigned char>(body.front()))) return std::nullopt;
    std::string_view name = body, value;
    bool hasValue = false;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = trim(body.substr(0, eq));
        value = unquote(body.substr(eq + 1));
        hasValue = true;
    }
    std::string n = lower(name);
    // A closing tag carries no value, so "</color=red>" stays text.
    if (t.closing && hasValue) return std::nullopt;
    if (n == "b") {
        if (hasValue) return std::nullopt;
        t.kind = Tag::Kind::Bold;
        return t;
    }
    if (n == "color") {
        t.kind = Tag::Kind::Color;
        if (t.closing) return t;
        // A missing or unknown colour rejects the whole tag, which then shows as text and pushes
        // nothing in parse.
        auto c = hasValue ? parseColor(value) : std::nullopt;
        if (!c) return std::nullopt;
        t.color = *c;
        return t;
    }
    if (n == "size") {
        t.kind = Tag::Kind::Size;
        if (t.closing) return t;
        if (!hasValue) return std::nullopt;
        // "50%" sets scale to 0.5 and leaves size empty, while "24" sets size to 24; parse uses
        // that difference to combine nested sizes.
        if (!value.empty() && value.back() == '%') {
            auto pct = parseNumber(trim(value.substr(0, value.size() - 1)));
            if (!pct) return std::nullopt;
            t.scale = *pct / 100.0f;
        } else {
            auto v = parseNumber(value);
            if (!v) return std::nullopt;
            t.size = *v;
        }
        return t;
    }
    // Checked after the built-in names, so an effect registered as "b", "color" or "size" is never
    // reached as a tag.
    if (RichText::isEffectTag(n)) {
        t.kind = Tag::Kind::Effect;
        t.effect = n;
        return t;
    }
    return std::nullopt;
}

/// Splits markup into text and recognised tags. onText gets literal UTF-8 (tags that are not
/// recognised come through as text); onTag gets the tag and its raw markup.
void tokenize(std::string_view m, const std::function<void(std::string_view)>& onText,
              const std::function<void(const Tag&, std::string_view)>& onTag) {
    std::size_t i = 0, textStart = 0;
    while (i < m.size()) {
        if (m[i] != '<') {
            ++i;
            continue;
        }
        std::size_t close = m.find('>', i + 1);
        std::size_t nextOpen = m.find('<', i + 1);
        // A '<' with no '>' after it, or with another '<' before that '>', cannot open a tag. In
        // "1 < 2 <b>" the first '<' is therefore passed over as text and the second starts the
        // tag.
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;
            continue;
        }
        auto tag = parseTag(m.substr(i + 1, close - i - 1));
        if (!tag) {
            // Moves on by one character without touching textStart, so the rejected markup becomes
            // part of the next piece of text.
            ++i;
            continue;
        }
        if (i > textStart) onText(m.substr(textStart, i - textStart));
        onTag(*tag, m.substr(i, close - i + 1));
        i = close + 1;
        textStart = i;
    }
    if (textStart < m.size()) onText(m.substr(textStart));
}

}  // namespace

// Looking up an unknown name registers it, and from then on parseTag accepts it as a tag. The mask
// has 32 bits and "shake" holds bit 0, so 31 more names fit; after that a new name gets 0 and is
// not registered.
std::uint32_t RichText::effectBit(std::string_view name) {
    auto& e = effectRegistry();
    std::lock_guard lock(e.mutex);
    std::string n = lower(name);
    for (std::size_t i = 0; i < e.names.size(); ++i)
        if (e.names[i] == n) return 1u << i;
    if (e.names.size() >= 32) return 0;
    e.names.push_back(n);
    return 1u << (e.names.size() - 1);
}

bool RichText::isEffectTag(std::string_view name) {
    auto& e = effectRegistry();
    std::lock_guard lock(e.mutex);
    std::string n = lower(name);
    return std::find(e.names.begin(), e.names.end(), n) != e.names.end();
}

// Takes the text literally, with no tag handling; empty text produces no run at all.
RichText RichText::plain(std::string_view text) {
    RichText r;
    r.length_ = utf8::length(text);
    if (!text.empty()) r.runs_.push_back(RichRun{std::string(text), {}, 0});
    return r;
}

// Keeps a stack each for colours and sizes and a depth counter for bold and each effect, and works
// out the style afresh for each piece of text. Tags of different kinds may therefore overlap
// without nesting properly, and a closing tag with nothing open has no effect.
RichText RichText::parse(std::string_view markup) {
    RichText r;
    std::vector<Color> colors;
    struct SizeEntry {
        std::optional<float> size;
        float scale;
    };
    std::vector<SizeEntry> sizes;
    int bold = 0;
    struct Open {
        std::string name;
        int depth = 0;
        int begin = 0;
    };
    std::vector<Open> open;

    auto currentStyle = [&] {
        RichStyle s;
        if (!colors.empty()) s.color = colors.back();
        s.bold = bold > 0;
        // Walks from the innermost size outwards, multiplying percentages until an absolute size
        // ends the search. "<size=40><size=50%>" gives size 40 with half scale, while
        // "<size=50%><size=40>" gives plain 40 because the outer percentage is never reached.
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
            if (it->size) {
                s.size = it->size;
                break;
            }
            s.sizeScale *= it->scale;
        }
        for (const auto& o : open)
            if (o.depth > 0) s.effects |= effectBit(o.name);
        return s;
    };

    tokenize(
        markup,
        [&](std::string_view text) {
            RichStyle style = currentStyle();
            int n = utf8::length(text);
            // Text whose style has not changed joins the previous run, so "a<b></b>c" yields one
            // run.
            if (!r.runs_.empty() && r.runs_.back().style == style) {
                r.runs_.back().text += text;
            } else {
                r.runs_.push_back(RichRun{std::string(text), style, r.length_});
            }
            r.length_ += n;
        },
        [&](const Tag& t, std::string_view) {
            switch (t.kind) {
                case Tag::Kind::Bold:
                    if (!t.closing)
                        ++bold;
                    else if (bold > 0)
                        --bold;
                    break;
                case Tag::Kind::Color:
                    if (!t.closing)
                        colors.push_back(t.color);
                    else if (!colors.empty())
                        colors.pop_back();
                    break;
                case Tag::Kind::Size:
                    if (!t.closing)
                        sizes.push_back({t.size, t.scale});
                    else if (!sizes.empty())
                        sizes.pop_back();
                    break;
                case Tag::Kind::Effect: {
                    auto it = std::find_if(open.begin(), open.end(),
                                           [&](const Open& o) { return o.name == t.effect; });
                    if (!t.closing) {
                        if (it == open.end()) it = open.insert(open.end(), Open{t.effect, 0, 0});
                        // Only the outermost opening tag of an effect sets its start, and only the
                        // matching last closing tag ends the span, so nesting an effect in itself
                        // gives one span. The entry stays in the list at depth 0 for reuse.
                        if (it->depth++ == 0) it->begin = r.length_;
                    } else if (it != open.end() && it->depth > 0) {
                        if (--it->depth == 0 && r.length_ > it->begin)
                            r.effects_.push_back({it->name, it->begin, r.length_});
                    }
                    break;
                }
            }
        });
    // Effects still open at the end of the markup run to the end of the text; spans without
    // characters are dropped.
    for (const auto& o : open)
        if (o.depth > 0 && r.length_ > o.begin) r.effects_.push_back({o.name, o.begin, r.length_});
    // Spans were added as they closed, so an inner one precedes the outer one around it. Sorting
    // by start puts the outer span first, unless both start together.
    std::stable_sort(
        r.effects_.begin(), r.effects_.end(),
        [](const RichEffectSpan& a, const RichEffectSpan& b) { return a.begin < b.begin; });
    return r;
}

std::string RichText::plainText() const {
    std::string out;
    for (const auto& run : runs_) out += run.text;
    return out;
}

int RichText::visibleLength(std::string_view markup) {
    return parse(markup).length();
}

// Copies tags unchanged and counts only text characters. For "<b>abc</b>d", a count of 3 gives
// "<b>abc</b>" and a count of 2 gives "<b>ab"; the tag left open there still parses, since parse
// lets open styles run to the end.
std::string RichText::prefix(std::string_view markup, int count) {
    std::string out;
    int shown = 0;
    bool full = count <= 0;
    bool stop = false;
    tokenize(
        markup,
        [&](std::string_view text) {
            if (stop) return;
            if (full) {
                stop = true;
                return;
            }
            // Cutting decoded characters rather than bytes keeps a multi-byte UTF-8 character from
            // being split.
            auto cps = utf8::decode(text);
            // The subtraction cannot go negative, because full is set as soon as shown reaches
            // count and later text returns early.
            std::size_t take =
                std::min<std::size_t>(cps.size(), static_cast<std::size_t>(count - shown));
            out += utf8::encode(std::u32string_view(cps).substr(0, take));
            shown += static_cast<int>(take);
            if (shown >= count) full = true;
            if (take < cps.size()) stop = true;
        },
        [&](const Tag& t, std::string_view raw) {
            if (stop) return;
            // Once the count is reached, closing tags that follow directly are still copied, but
            // an opening tag belongs to text that will not be shown and ends the output.
            if (full && !t.closing) {
                stop = true;
                return;
            }
            out += raw;
        });
    return out;
}

}  // namespace sd
