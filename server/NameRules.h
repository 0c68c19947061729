#pragma once
// What the leaderboard accepts as a pilot name and as a score. Names are kept byte for byte
// as the player typed them (Chinese, inner spaces and "&" included); these rules only
// decide whether a name or a score is accepted at all.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sd::board {

enum class NameProblem {
    None,
    Length,        // empty, or more than 16 characters
    BadCharacter,  // not valid UTF-8, or a control character
    Spaces,        // only spaces, or spaces at the start or the end
};

class NameRules {
public:
    static constexpr int kMaxCharacters = 16;

    /// Why the name is refused, or NameProblem::None.
    static NameProblem check(std::string_view name);
    /// A score: decimal digits only, 0 .. 2^31-1.
    static std::optional<std::int32_t> parseScore(std::string_view text);
    /// Decodes one UTF-8 character at text[i]; advances i. Returns -1 for invalid bytes
    /// (overlong forms, surrogates, values past U+10FFFF, truncated sequences).
    static std::int32_t decodeUtf8(std::string_view text, std::size_t& i);
};

}  // namespace sd::board
