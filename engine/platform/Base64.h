#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding, no line breaks: the
// text form of save files. Decoding is strict: any other character, a length that is not a
// multiple of four, or padding anywhere but at the end is an error, never silently skipped.
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace sd {

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    static Result<std::string> decode(std::string_view text);
    /// Length of the text encode() makes for `byteCount` bytes: 4 × ⌈n / 3⌉.
    static std::size_t encodedLength(std::size_t byteCount) { return 4 * ((byteCount + 2) / 3); }
};

}  // namespace sd
