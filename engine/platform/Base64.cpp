/*
 * Converts between bytes and text through a 24-bit group: three bytes in, four 6-bit characters
 * out, and the reverse. Encoding pads a final group of one or two bytes; decoding looks characters
 * up in a reverse table built from the same alphabet and stops at the first bad one, reporting its
 * position. Empty input gives empty output both ways.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace sd {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Runs at compile time. Unused entries need -1 because 0 is a real value, that of 'A'; '=' also
// stays at -1 and is sorted out by decode().
constexpr std::array<signed char, 256> makeTable() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto kTable = makeTable();

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    out.reserve(encodedLength(bytes.size()));
    std::size_t i = 0;
    // Going through unsigned char matters where char is signed: byte 0xFF would otherwise widen to
    // all ones and spoil the neighbouring bits.
    auto at = [&](std::size_t k) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[k]));
    };
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        unsigned v = at(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (at(i) << 16) | (at(i + 1) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

Result<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return Result<std::string>::failure("Base64 text length " + std::to_string(text.size()) +
                                            " is not a multiple of 4");
    // At most two '=' count as padding. In "A===" the one at index 1 is therefore outside the
    // padding slots and is reported as misplaced.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            int d = kTable[c];
            if (d < 0) {
                bool paddingSlot = last && k >= 4 - padding;
                if (c == '=' && paddingSlot) {
                    d = 0;
                } else {
                    return Result<std::string>::failure(
                        "not Base64: character " + std::to_string(i + k) +
                        (c == '=' ? " is misplaced padding" : " is outside the alphabet"));
                }
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        // Padding stands for bytes that were not there: "TQ==" has padding 2, so only one byte,
        // "M", is kept.
        std::size_t keep = last ? 3 - padding : 3;
        out += static_cast<char>((v >> 16) & 0xFF);
        if (keep > 1) out += static_cast<char>((v >> 8) & 0xFF);
        if (keep > 2) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace sd
