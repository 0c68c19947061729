/*
 * Judges names and scores sent as text and derives the forms in which names are kept and compared.
 * The name checks walk the bytes one code point at a time through decodeUtf8 and classify each
 * with ICU's character data. A new name goes through normalize before check, because composing can
 * change how many characters are counted. foldKey does not validate its input, so it belongs after
 * those steps.
 */
#include "server/NameRules.h"

#include <openssl/evp.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace sd::board {
namespace {

// Spaces that look like nothing on the leaderboard: a name made of them, or padded with
// them, would pass for another pilot's. (The stored-name rules knew only these three.)
bool isOldSpace(std::int32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x3000;
}

// The old spaces are included, so check never accepts an edge space that checkStored refuses. The
// category adds others, such as U+2003.
bool isSpace(std::int32_t c) {
    return isOldSpace(c) || u_charType(c) == U_SPACE_SEPARATOR;
}

// Variation selectors pick a glyph's form (the colour form of an emoji): they show nothing
// on their own but hide nothing either, and fold away.
bool isVariationSelector(std::int32_t c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Characters that are there without showing: formats (zero-width space and joiners, the
// byte-order mark, bidirectional controls), line and paragraph separators, and the
// fillers that are letters or symbols in name only.
bool isHidden(std::int32_t c) {
    // Selectors are themselves default-ignorable, so this test must come first; otherwise an emoji
    // followed by U+FE0F would be refused as hidden.
    if (isVariationSelector(c)) return false;
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SURROGATE:
            return true;
        default:
            break;
    }
    // U+2800 is classed as a symbol and is not default-ignorable, so it has to be named. The
    // property catches fillers such as U+3164.
    return c == 0x2800 /* braille blank */ ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// A combining mark needs a base to sit on, so it does not count as visible by itself. Variation
// selectors are non-spacing marks too: a name made only of them gets past isHidden but ends as
// Invisible.
bool isVisible(std::int32_t c) {
    if (isHidden(c) || isSpace(c)) return false;
    switch (u_charType(c)) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR:
            return false;
        default:
            return true;
    }
}

bool isControl(std::int32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

// The index moves only when a character was decoded, so a caller that loops must stop at -1 or it
// would read the same byte forever. The index must be inside the text on entry.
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
    // The lead byte gives the number of continuation bytes, the first bits of the value and the
    // smallest value that needs this length. C3 A9 starts with c = 3, and the next byte makes it
    // (3 << 6) | 0x29 = 0xE9.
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
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

NameProblem NameRules::checkStored(std::string_view name) {
    if (name.empty()) return NameProblem::Length;
    int count = 0;
    bool allSpaces = true;
    std::int32_t first = -1, last = -1;
    for (std::size_t i = 0; i < name.size();) {
        std::int32_t c = decodeUtf8(name, i);
        if (c < 0 || isControl(c)) return NameProblem::BadCharacter;
        // Code points are counted, not bytes, so 16 Chinese characters of three bytes each pass
        // with 48 bytes. A 17th ends the walk at once.
        if (++count > kMaxCharacters) return NameProblem::Length;
        if (first < 0) first = c;
        last = c;
        allSpaces = allSpaces && isOldSpace(c);
    }
    if (allSpaces || isOldSpace(first) || isOldSpace(last)) return NameProblem::Spaces;
    return NameProblem::None;
}

NameProblem NameRules::check(std::string_view name) {
    if (name.empty()) return NameProblem::Length;
    int count = 0;
    bool allSpaces = true, visible = false;
    std::int32_t first = -1, last = -1;
    for (std::size_t i = 0; i < name.size();) {
        std::int32_t c = decodeUtf8(name, i);
        // Tested before the space rules, so a zero-width space at the end is reported as
        // BadCharacter, not Spaces.
        if (c < 0 || isControl(c) || isHidden(c)) return NameProblem::BadCharacter;
        if (++count > kMaxCharacters) return NameProblem::Length;
        if (first < 0) first = c;
        last = c;
        allSpaces = allSpaces && isSpace(c);
        visible = visible || isVisible(c);
    }
    if (allSpaces || isSpace(first) || isSpace(last)) return NameProblem::Spaces;
    if (!visible) return NameProblem::Invisible;
    return NameProblem::None;
}

std::optional<std::string> NameRules::normalize(std::string_view name) {
    // ICU's fromUTF8 would replace broken bytes with U+FFFD and so change the name silently; they
    // must be refused first.
    for (std::size_t i = 0; i < name.size();)
        if (decodeUtf8(name, i) < 0) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(name);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
    if (nfc->isNormalized(text, status) && U_SUCCESS(status)) return std::string(name);
    status = U_ZERO_ERROR;
    // For example "e" followed by U+0301, three bytes and two code points, becomes U+00E9, two
    // bytes and one code point.
    icu::UnicodeString out = nfc->normalize(text, status);
    if (U_FAILURE(status)) return std::string(name);
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

std::string NameRules::foldKey(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    std::string key;
    if (U_SUCCESS(status)) {
        icu::UnicodeString text = icu::UnicodeString::fromUTF8(
            icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
        icu::UnicodeString out = fold->normalize(text, status);
        if (U_SUCCESS(status)) out.toUTF8String(key);
    }
    // If ICU fails at any step the raw bytes serve as the key, so names then match only when
    // identical.
    if (U_FAILURE(status)) key.assign(name);
    // NameTable::add has the same 255-byte limit. Eight U+FDFA already fold to more than that,
    // while the digest form is 33 bytes; equal long keys still give equal digests.
    if (key.size() <= 255) return key;
    // Compatibility forms can grow a lot (U+FDFA is 18 letters): keep a digest instead,
    // marked by a byte no UTF-8 text holds.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(key.data(), key.size(), digest, &len, EVP_sha256(), nullptr);
    std::string shortKey = "\xff";
    shortKey.append(reinterpret_cast<const char*>(digest), len);
    return shortKey;
}

std::optional<std::int32_t> NameRules::parseScore(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // The limit is tested after each digit, so v cannot overflow 64 bits however long the text
        // is. Leading zeros are accepted: "007" is 7.
        v = v * 10 + (ch - '0');
        if (v > 2147483647) return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace sd::board
