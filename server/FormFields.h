#pragma once
// The fields of a form body or a query string (application/x-www-form-urlencoded):
// "key=value" pairs joined by "&", "+" meaning a space, "%XX" a byte. Parsing is strict:
// a broken escape or a field given twice makes the whole request malformed, so the server
// never guesses which of two names was meant.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sd::board {

class FormFields {
public:
    /// The fields, or nullopt for a malformed text (bad escape, repeated key).
    static std::optional<FormFields> parse(std::string_view text);
    /// Percent-encodes a value the way the game's client does (UTF-8 bytes, space as %20).
    static std::string encode(std::string_view value);
    /// Decodes one key or value; nullopt for a bad escape.
    static std::optional<std::string> decode(std::string_view text);

    std::optional<std::string_view> get(std::string_view key) const;
    std::size_t size() const { return fields_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace sd::board
