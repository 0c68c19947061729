/*
 * Turns colour text into a Color: a leading '#' selects hex digits, other text is looked up by
 * name without regard to case. Text that matches neither form gives nullopt, never a partly read
 * colour.
 */
#include "engine/core/Color.h"

#include <array>
#include <cctype>
#include <string>

namespace sd {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    std::string_view name;
    Color color;
};

// The table holds its own values for some names: "yellow" has full green here, while
// Color::yellow() has 0.92.
constexpr std::array<Named, 12> kNamed{{
    {"white", Color::white()},
    {"black", Color::black()},
    {"red", Color::red()},
    {"green", Color::green()},
    {"blue", Color::blue()},
    {"yellow", Color{1, 1, 0, 1}},
    {"cyan", Color{0, 1, 1, 1}},
    {"magenta", Color{1, 0, 1, 1}},
    {"orange", Color{1, 0.647f, 0, 1}},
    {"grey", Color{0.5f, 0.5f, 0.5f, 1}},
    {"gray", Color{0.5f, 0.5f, 0.5f, 1}},
    {"clear", Color::clear()},
}};

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower(text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& n : kNamed)
            if (n.name == lower) return n.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // Checking every digit first means the cases below never compute with -1. A lone "#" passes
    // this loop and ends in default.
    for (char c : hex)
        if (hexDigit(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]); };
    switch (hex.size()) {
        case 3:
            // Times 17 doubles a digit, as in "#f80": f gives 255, 8 gives 136 (0x88) and 0 stays
            // 0.
            return rgb8(hexDigit(hex[0]) * 17, hexDigit(hex[1]) * 17, hexDigit(hex[2]) * 17);
        case 6:
            return rgb8(pair(0), pair(2), pair(4));
        case 8:
            return rgb8(pair(0), pair(2), pair(4), pair(6));
        default:
            return std::nullopt;
    }
}

}  // namespace sd
