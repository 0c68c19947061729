#include "server/NameRules.h"

namespace sd::board {
namespace {

// Spaces that look like nothing on the leaderboard: a name made of them, or padded with
// them, would pass for another pilot's.
bool isSpace(std::int32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x3000;
}

bool isControl(std::int32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::int32_t NameRules::decodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    std::int32_t c;
    std::int32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) return -1;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

NameProblem NameRules::check(std::string_view name) {
    if (name.empty()) return NameProblem::Length;
    int count = 0;
    bool allSpaces = true;
    std::int32_t first = -1, last = -1;
    for (std::size_t i = 0; i < name.size();) {
        std::int32_t c = decodeUtf8(name, i);
        if (c < 0 || isControl(c)) return NameProblem::BadCharacter;
        if (++count > kMaxCharacters) return NameProblem::Length;
        if (first < 0) first = c;
        last = c;
        allSpaces = allSpaces && isSpace(c);
    }
    if (allSpaces || isSpace(first) || isSpace(last)) return NameProblem::Spaces;
    return NameProblem::None;
}

std::optional<std::int32_t> NameRules::parseScore(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
        if (v > 2147483647) return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace sd::board
