/*
 * Walks UTF-8 text by code point, with sequenceLength as the one judge of what is well formed.
 * Counting, cutting and decoding step over a malformed byte as one character, so their indexes
 * agree with each other; sanitize drops such bytes and isValid stops at the first. The slicing
 * functions return views into the caller's text, which must outlive them.
 */
#include "engine/core/Utf8.h"

namespace sd::utf8 {
namespace {

// Length of a well-formed sequence starting at i, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    // The caller must make sure that i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    // Smallest value that needs n bytes; a lower result is an overlong form, such as C0 80 for
    // zero.
    char32_t minimum = 0;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0)
        n = 2, minimum = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        n = 3, minimum = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        n = 4, minimum = 0x10000;
    else
        return 0;
    if (i + n > s.size()) return 0;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E6 B5 8B gives 6, then 0x1B5, then 0x6D4B.
    char32_t cp = b0 & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates and values past the Unicode range are refused even when their bytes have the
    // right shape.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

char32_t decode(std::string_view s, std::size_t& i) {
    const std::size_t n = sequenceLength(s, i);
    if (n == 0) {
        // Moving on by one byte guarantees progress and lets a valid sequence right after a bad
        // byte still be read.
        ++i;
        return 0xFFFD;
    }
    const auto b0 = static_cast<unsigned char>(s[i]);
    char32_t cp = n == 1 ? b0 : (b0 & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return cp;
}

int length(std::string_view s) {
    int count = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceLength(s, i);
        i += n == 0 ? 1 : n;
        ++count;
    }
    return count;
}

std::size_t byteOffset(std::string_view s, int index) {
    std::size_t i = 0;
    // A zero or negative index never enters the loop and gives offset 0.
    for (int k = 0; k < index && i < s.size(); ++k) {
        const std::size_t n = sequenceLength(s, i);
        i += n == 0 ? 1 : n;
    }
    return i;
}

std::string_view prefix(std::string_view s, int count) {
    return s.substr(0, byteOffset(s, count));
}

std::string_view slice(std::string_view s, int from, int count) {
    const std::size_t a = byteOffset(s, from);
    // The second offset is counted from a, so it must be added back to a. A start past the end
    // gives an empty view.
    const std::size_t b = a + byteOffset(s.substr(a), count);
    return s.substr(a, b - a);
}

std::string sanitize(std::string_view s, bool singleLine) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceLength(s, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const auto b0 = static_cast<unsigned char>(s[i]);
        const bool control = n == 1 && (b0 < 0x20 || b0 == 0x7F);
        // Newline and tab survive only when singleLine is false; other ASCII controls, including
        // carriage return and DEL, are dropped in both modes.
        if (!(control && (singleLine || (b0 != '\n' && b0 != '\t')))) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

// The value is not checked: surrogates are written as three bytes, which isValid then rejects.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(decode(s, i));
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) append(out, c);
    return out;
}

bool isValid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace sd::utf8
