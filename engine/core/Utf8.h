#pragma once
// UTF-8 helpers: text is counted, limited, cut and drawn in code points, so a Chinese
// character (three bytes) is one character. Malformed sequences (bad bytes, overlong forms,
// surrogates, values past U+10FFFF) decode as U+FFFD, one byte at a time.
#include <cstddef>
#include <string>
#include <string_view>

namespace sd::utf8 {

/// Number of code points (invalid bytes count as one each).
int length(std::string_view s);
/// Byte offset of code point `index` (clamped to the string's end).
std::size_t byteOffset(std::string_view s, int index);
/// The first `count` code points.
std::string_view prefix(std::string_view s, int count);
/// Code points [from, from + count).
std::string_view slice(std::string_view s, int from, int count);
/// Drops malformed sequences and, when singleLine, control characters (line breaks, tabs).
std::string sanitize(std::string_view s, bool singleLine);
/// Decodes the code point starting at byte `i` and advances `i`; malformed bytes give U+FFFD.
char32_t decode(std::string_view s, std::size_t& i);
void append(std::string& out, char32_t cp);
/// Every code point of s.
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);
/// True when s is well-formed UTF-8 throughout.
bool isValid(std::string_view s);

}  // namespace sd::utf8
