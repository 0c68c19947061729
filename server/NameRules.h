#pragma once
// What the leaderboard accepts as a pilot name and as a score.
//
// A new name is first brought to Unicode NFC (normalize), so the same name typed on two
// keyboards is stored once, byte for byte as that form (Chinese, inner spaces and "&"
// included). It is then checked (check): 1 to 16 characters; no control, format (zero-width,
// bidirectional controls, byte-order mark), line or paragraph separator, or filler character
// (invisible letters such as U+3164 and U+2800) anywhere; no space at either end; at least
// one visible character. Two names that differ only by case, width or compatibility form
// ("Alice", "alice", "Ａｌｉｃｅ") are the same pilot: the store refuses a name whose
// foldKey is already taken.
//
// Names registered under the older, looser rules stay valid for look-ups and uploads:
// checkStored holds every name the board ever accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sd::board {

enum class NameProblem {
    None,
    Length,        // empty, or more than 16 characters
    BadCharacter,  // not valid UTF-8, or a control, format, separator or filler character
    Spaces,        // only spaces, or spaces at the start or the end
    Invisible,     // nothing in it that can be seen
};

class NameRules {
public:
    static constexpr int kMaxCharacters = 16;

    /// The name in NFC; nullopt when it is not valid UTF-8.
    static std::optional<std::string> normalize(std::string_view name);
    /// Why a new (normalised) name is refused, or NameProblem::None.
    static NameProblem check(std::string_view name);
    /// The looser rules names were once registered under (length, UTF-8, no control
    /// characters, no spaces at the ends); every stored name passes them.
    static NameProblem checkStored(std::string_view name);
    /// The key two names are compared on: NFKC with case folded and ignorable characters
    /// removed. Keys longer than 255 bytes are shortened to a digest.
    static std::string foldKey(std::string_view name);
    /// A score: decimal digits only, 0 .. 2^31-1.
    static std::optional<std::int32_t> parseScore(std::string_view text);
    /// Decodes one UTF-8 character at text[i]; advances i. Returns -1 for invalid bytes
    /// (overlong forms, surrogates, values past U+10FFFF, truncated sequences).
    static std::int32_t decodeUtf8(std::string_view text, std::size_t& i);
};

}  // namespace sd::board
