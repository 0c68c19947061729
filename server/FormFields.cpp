/*
 * Splits form text into decoded key and value pairs and finds a value by its key. parse cuts at
 * "&" and then at the first "=" before it decodes, so an escaped %26 or %3D stays data and does
 * not act as a separator.
 */
#include "server/FormFields.h"

#include "engine/core/TextEscape.h"

namespace sd::board {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> FormFields::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must be there: "%4" stops here, while "%41" gives 4 * 16 + 1 = 65, the
            // letter A. The resulting byte may have any value; UTF-8 is not checked.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<FormFields> FormFields::parse(std::string_view text) {
    FormFields f;
    std::size_t start = 0;
    // After the last piece start is size + 1, which ends the loop. An empty text gives one empty
    // piece, which is skipped, so the result is an object without fields, not nullopt.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        std::size_t eq = piece.find('=');
        auto key = decode(piece.substr(0, eq));
        // A piece without "=" is a key with an empty value, the same as "a=". In "a=b=c" the value
        // is "b=c".
        auto value =
            decode(eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1));
        if (!key || !value) return std::nullopt;
        // Keys are compared decoded, so "a=1&%61=2" counts as a repeat.
        if (f.get(*key)) return std::nullopt;
        f.fields_.emplace_back(std::move(*key), std::move(*value));
    }
    return f;
}

std::string FormFields::encode(std::string_view value) { return sd::escape::percentEncode(value); }

// The view points into fields_, so it must not outlive this object.
std::optional<std::string_view> FormFields::get(std::string_view key) const {
    for (const auto& [k, v] : fields_)
        if (k == key) return std::string_view(v);
    return std::nullopt;
}

}  // namespace sd::board
