/*
 * Reads JSON text into a tree of Json values, gives checked access to it and writes it back,
 * compact or indented. The parser goes through the text once by recursive descent, moving a single
 * position forward, and throws JsonError at the first fault; tryParse turns that into a failed
 * Result. An object is two parallel vectors, keys_ and items_, in which the same index pairs a key
 * with its value and insertion order is kept; an array uses items_ alone. Whatever adds or removes
 * a member must therefore change both vectors together. Integers and floats are separate types,
 * and finite floats are written so that they read back as floats.
 */
#include "engine/platform/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/core/CharConv.h"
#include "engine/core/TextEscape.h"
#include "engine/core/Utf8.h"

namespace sd {

namespace {

// --- writing

void appendEscaped(std::string& out, const std::string& s) { escape::appendJsonString(out, s); }

void appendFloat(std::string& out, double v) {
    // JSON has no notation for NaN or infinity, so such a value is written as null and reads back
    // as Null, not as a float.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    auto [end, ec] = chars::toChars(buf, buf + sizeof buf, v);
    (void)ec;  // 64 characters always hold the shortest form of a double
    std::string_view s(buf, static_cast<std::size_t>(end - buf));
    out += s;
    // Keep the value a float when read back: 0 -> 0.0, 3 -> 3.0 (1e+20 already reads as one).
    if (s.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// --- parsing

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {
        if (s_.size() >= 3 && std::memcmp(s_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
    }

    Json parseDocument() {
        skipSpace();
        Json v = parseValue(0);
        skipSpace();
        if (pos_ < s_.size()) fail("unexpected text after the value");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { failAt(pos_, what); }
    [[noreturn]] void failAt(std::size_t at, const std::string& what) const {
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < at && i < s_.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(s_[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {  // count characters, not UTF-8 continuation bytes
                ++column;
            }
        }
        throw JsonError(
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what,
            line, column);
    }

    bool atEnd() const { return pos_ >= s_.size(); }
    // The '\0' given at the end matches no character the callers look for, so they can test peek()
    // without checking for the end first.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }

    void skipSpace() {
        while (!atEnd()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                ++pos_;
            else
                break;
        }
    }

    void expectWord(std::string_view word) {
        // substr stops at the end of the text, so a cut-off "tru" simply compares unequal. In
        // "truex" the word is accepted and the caller then refuses the x.
        if (s_.substr(pos_, word.size()) != word) fail("unexpected character");
        pos_ += word.size();
    }

    Json parseValue(int depth) {
        // The outermost value has depth 0 and each array or object adds one. The limit bounds the
        // recursion, so deeply nested text ends in an error and not in a stack overflow.
        if (depth > Json::MaxDepth) fail("nesting too deep");
        if (atEnd()) fail("unexpected end of text");
        char c = peek();
        switch (c) {
            case '{':
                return parseObject(depth);
            case '[':
                return parseArray(depth);
            case '"':
                return Json(parseString());
            case 't':
                expectWord("true");
                return Json(true);
            case 'f':
                expectWord("false");
                return Json(false);
            case 'n':
                expectWord("null");
                return Json();
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return parseNumber();
                fail("unexpected character");
        }
    }

    Json parseObject(int depth) {
        ++pos_;  // {
        Json obj = Json::object();
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return obj;
        }
        // A key given twice keeps its first place and its last value. Small objects look the
        // key up among the few already read; past that an index keeps parsing linear.
        constexpr std::size_t kIndexFrom = 16;
        std::unordered_map<std::string, std::size_t> index;
        for (;;) {
            skipSpace();
            // This check also runs after a comma, so a trailing comma as in {"a":1,} is refused.
            if (peek() != '"') fail("expected a string key");
            std::string key = parseString();
            skipSpace();
            if (peek() != ':') fail("expected ':'");
            ++pos_;
            skipSpace();
            Json value = parseValue(depth + 1);
            // A place equal to count means the key is new; a smaller one is the member whose value
            // gets replaced.
            const std::size_t count = obj.size();
            std::size_t at = count;
            if (count < kIndexFrom) {
                for (std::size_t i = 0; i < count; ++i)
                    if (obj.keyAt(i) == key) {
                        at = i;
                        break;
                    }
            } else {
                // The index is filled once, when a further key is read after 16 distinct ones;
                // from then on it is not empty and is only extended.
                if (index.empty())
                    for (std::size_t i = 0; i < count; ++i) index.emplace(obj.keyAt(i), i);
                // A new key is entered with the place appendMember is about to give it, which
                // keeps the index in step with the object. A known key leaves its entry alone and
                // yields the old place.
                auto [it, added] = index.emplace(key, count);
                if (!added) at = it->second;
            }
            // In {"a":1,"b":2,"a":3} the third key finds place 0 with count 2, so the result is a
            // = 3, b = 2. The lookup has to come first because appendMember does not check for
            // duplicates.
            if (at < count)
                obj.setValueAt(at, std::move(value));
            else
                obj.appendMember(std::move(key), std::move(value));
            skipSpace();
            char c = peek();
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '}') {
                ++pos_;
                return obj;
            }
            fail("expected ',' or '}'");
        }
    }

    Json parseArray(int depth) {
        ++pos_;  // [
        Json arr = Json::array();
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return arr;
        }
        for (;;) {
            skipSpace();
            // After a comma a value must follow, so "[1,]" fails at the bracket with "unexpected
            // character".
            arr.push_back(parseValue(depth + 1));
            skipSpace();
            char c = peek();
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == ']') {
                ++pos_;
                return arr;
            }
            fail("expected ',' or ']'");
        }
    }

    Json parseNumber() {
        std::size_t start = pos_;
        bool isFloat = false;
        if (peek() == '-') ++pos_;
        // A leading zero stands alone: for "01" the number ends after the 0 and the caller refuses
        // the 1.
        if (peek() == '0') {
            ++pos_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') ++pos_;
        } else {
            fail("invalid number");
        }
        // A point or an exponent makes the number a Float even if its value is whole: "3.0" and
        // "3e0" are floats, "3" is an Integer.
        if (peek() == '.') {
            isFloat = true;
            ++pos_;
            if (!(peek() >= '0' && peek() <= '9')) fail("invalid number");
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            isFloat = true;
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!(peek() >= '0' && peek() <= '9')) fail("invalid number");
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        const char* b = s_.data() + start;
        const char* e = s_.data() + pos_;
        if (!isFloat) {
            std::int64_t iv = 0;
            auto [p, ec] = std::from_chars(b, e, iv);
            // 9223372036854775807 still fits and stays an Integer; 9223372036854775808 does not
            // and is read again below as a double.
            if (ec == std::errc() && p == e) return Json(iv);
            // Too large for 64 bits: keep it as a float, as most readers do.
        }
        double dv = 0.0;
        auto [p, ec] = chars::fromChars(b, e, dv);
        if (ec == std::errc::result_out_of_range) {
            // Underflow reads as zero; overflow is refused rather than turned into infinity.
            std::string_view num(b, static_cast<std::size_t>(e - b));
            // One error code covers both cases, so the sign of the exponent tells them apart:
            // "1e-400" becomes 0.0 and "-1e-400" becomes -0.0, while "1e400" is refused.
            bool negativeExponent = num.find("e-") != std::string_view::npos ||
                                    num.find("E-") != std::string_view::npos;
            if (negativeExponent) return Json(num[0] == '-' ? -0.0 : 0.0);
            failAt(start, "number out of range");
        }
        if (ec != std::errc() || p != e) failAt(start, "invalid number");
        return Json(dv);
    }

    unsigned parseHex4() {
        // The length is checked once up front, so the four reads below stay inside the text.
        if (pos_ + 4 > s_.size()) fail("invalid \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s_[pos_++];
            // Each digit moves the earlier ones up by four bits: "00e9" goes 0, 0, 0xE, 0xE9.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                failAt(pos_ - 1, "invalid \\u escape");
        }
        return v;
    }

    // Copies one UTF-8 encoded character, refusing overlong forms, surrogates and bytes > U+10FFFF.
    void copyUtf8(std::string& out) {
        std::size_t start = pos_;
        unsigned char c = static_cast<unsigned char>(s_[pos_]);
        int extra = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++pos_;
            return;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            fail("invalid UTF-8");
        }
        // The whole sequence must fit before its later bytes are read; text cut off in the middle
        // of a character fails here.
        if (pos_ + 1 + static_cast<std::size_t>(extra) > s_.size()) fail("invalid UTF-8");
        for (int i = 1; i <= extra; ++i) {
            unsigned char cc = static_cast<unsigned char>(s_[pos_ + static_cast<std::size_t>(i)]);
            if ((cc & 0xC0) != 0x80) fail("invalid UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs one, two or three further bytes, indexed by extra.
        // The bytes C0 80 decode to 0, which is below 0x80, so this overlong form is refused.
        static const unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            fail("invalid UTF-8");
        // The position moves only after the checks, so an error points at the start of the
        // character. The source bytes are then copied as they are, without encoding them again.
        pos_ += 1 + static_cast<std::size_t>(extra);
        out.append(s_.substr(start, pos_ - start));
    }

    std::string parseString() {
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            if (atEnd()) fail("unterminated string");
            char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            // The cast matters where char is signed: without it, UTF-8 bytes from 0x80 up would be
            // negative and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in string");
            if (c != '\\') {
                copyUtf8(out);
                continue;
            }
            ++pos_;
            if (atEnd()) fail("unterminated string");
            char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    // Both the backslash and the u have been read, so this is the place of the
                    // backslash, where surrogate errors are reported.
                    std::size_t at = pos_ - 2;
                    unsigned cp = parseHex4();
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        // A high surrogate means nothing alone; the escape for its low half must
                        // follow at once.
                        if (s_.substr(pos_, 2) != "\\u") failAt(at, "lone surrogate in \\u escape");
                        pos_ += 2;
                        unsigned lo = parseHex4();
                        if (lo < 0xDC00 || lo > 0xDFFF) failAt(at, "lone surrogate in \\u escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        failAt(at, "lone surrogate in \\u escape");
                    }
                    utf8::append(out, cp);
                    break;
                }
                default:
                    failAt(pos_ - 1, "invalid escape");
            }
        }
    }

    // The parser only views the text, so the caller's buffer must stay alive until parsing ends.
    std::string_view s_;
    // Byte offset of the next unread character; it never goes past s_.size().
    std::size_t pos_ = 0;
};

}  // namespace

// --- construction and access

Json::Json(float v) : type_(Type::Float), float_(static_cast<double>(v)) {
    // NaN and infinity have no digits to read back, so they keep the plain conversion made above.
    if (!std::isfinite(v)) return;
    // The shortest text that reads back as this float, read as a double: 0.1f -> 0.1, so the
    // written number is the one a person typed, not 0.10000000149011612.
    char buf[32];
    auto [end, ec] = chars::toChars(buf, buf + sizeof buf, v);
    (void)ec;
    chars::fromChars(buf, end, float_);
}

Json Json::array(std::initializer_list<Json> items) {
    Json j;
    j.type_ = Type::Array;
    // The elements of an initializer_list are const, so they are copied; push_back can move a
    // large value in instead.
    j.items_.assign(items.begin(), items.end());
    return j;
}

Json Json::object() {
    Json j;
    j.type_ = Type::Object;
    return j;
}

const char* Json::describe(Type type) {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "a boolean";
        case Type::Integer:
            return "an integer";
        case Type::Float:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "an array";
        case Type::Object:
            return "an object";
    }
    return "?";
}

void Json::requireType(Type t) const {
    // The message names the wanted type, not the one found. Callers run this check before they
    // touch the matching field, so a value of the wrong type is never read.
    if (type_ != t) throw JsonError(std::string("expected ") + describe(t));
}

bool Json::asBool() const {
    requireType(Type::Bool);
    return bool_;
}

std::int64_t Json::asInt() const {
    // A Float is refused even when it is whole, such as 3.0; asDouble accepts both number types.
    requireType(Type::Integer);
    return int_;
}

double Json::asDouble() const {
    // Integers beyond 2^53 may be rounded here, as a double cannot hold them all exactly.
    if (type_ == Type::Integer) return static_cast<double>(int_);
    requireType(Type::Float);
    return float_;
}

const std::string& Json::asString() const {
    requireType(Type::String);
    return string_;
}

std::size_t Json::size() const {
    // Values that are not containers count as empty instead of throwing, and so does a string,
    // whatever its length.
    return (type_ == Type::Array || type_ == Type::Object) ? items_.size() : 0;
}

const Json& Json::operator[](std::size_t index) const {
    requireType(Type::Array);
    // Unlike the key version, indexing never adds an element; an array grows through push_back.
    if (index >= items_.size())
        throw JsonError("index " + std::to_string(index) + " out of range (size " +
                        std::to_string(items_.size()) + ")");
    return items_[index];
}

Json& Json::operator[](std::size_t index) {
    // Reuses the checks of the const version. Casting the const away is allowed because this
    // object is not const here.
    return const_cast<Json&>(static_cast<const Json&>(*this)[index]);
}

void Json::push_back(Json value) {
    // A Null turns into an array at its first element, so a default-made Json can be filled
    // directly.
    if (type_ == Type::Null) type_ = Type::Array;
    requireType(Type::Array);
    // Growth may move the elements, so references and pointers taken from this array earlier must
    // not be used afterwards.
    items_.push_back(std::move(value));
}

const std::vector<Json>& Json::items() const {
    requireType(Type::Array);
    return items_;
}

const Json* Json::find(std::string_view key) const {
    // A value that is not an object gives nullptr just like a missing key, so optional settings
    // can be looked up without a type check. The search is linear.
    if (type_ != Type::Object) return nullptr;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

Json* Json::find(std::string_view key) {
    return const_cast<Json*>(static_cast<const Json&>(*this).find(key));
}

const Json& Json::at(std::string_view key) const {
    requireType(Type::Object);
    if (const Json* v = find(key)) return *v;
    throw JsonError("missing key \"" + std::string(key) + "\"");
}

Json& Json::operator[](std::string_view key) {
    // A Null becomes an object here, and a missing key is added with a Null value. Use find or at
    // to look without changing anything.
    if (type_ == Type::Null) type_ = Type::Object;
    requireType(Type::Object);
    if (Json* v = find(key)) return *v;
    keys_.emplace_back(key);
    items_.emplace_back();
    // The reference holds until a member is added or erased, since either can move the values.
    return items_.back();
}

// An existing key keeps its place and gets the new value; a new one goes to the end.
void Json::set(std::string_view key, Json value) {
    (*this)[key] = std::move(value);
}

void Json::appendMember(std::string key, Json value) {
    // The key is not looked up, so the caller must know that it is new. With a duplicate, find
    // would only reach the first of the two.
    if (type_ == Type::Null) type_ = Type::Object;
    requireType(Type::Object);
    keys_.push_back(std::move(key));
    items_.push_back(std::move(value));
}

void Json::setValueAt(std::size_t index, Json value) {
    requireType(Type::Object);
    // Here, in keyAt and in valueAt, a bad index throws std::out_of_range from the vector, not
    // JsonError.
    items_.at(index) = std::move(value);
}

bool Json::erase(std::string_view key) {
    if (type_ != Type::Object) return false;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            // Key and value go from the same index, so later members move down by one and the
            // pairs stay matched.
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

const std::string& Json::keyAt(std::size_t index) const {
    requireType(Type::Object);
    return keys_.at(index);
}

const Json& Json::valueAt(std::size_t index) const {
    requireType(Type::Object);
    return items_.at(index);
}

bool Json::operator==(const Json& o) const {
    // Types are compared first, so the Integer 1 and the Float 1.0 are not equal.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == o.bool_;
        case Type::Integer:
            return int_ == o.int_;
        case Type::Float:
            return float_ == o.float_;
        case Type::String:
            return string_ == o.string_;
        case Type::Array:
            return items_ == o.items_;
        case Type::Object:
            // Order counts: {"a":1,"b":2} differs from {"b":2,"a":1}, although both hold the same
            // members.
            return keys_ == o.keys_ && items_ == o.items_;
    }
    return false;
}

// --- text

void Json::dumpTo(std::string& out, int indent, int level) const {
    auto newline = [&](int lvl) {
        // An indent of 0 suppresses every line break, which gives the compact form. With indent 4,
        // level 2 starts its lines with 8 spaces.
        if (indent <= 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(indent * lvl), ' ');
    };
    switch (type_) {
        case Type::Null:
            out += "null";
            break;
        case Type::Bool:
            out += bool_ ? "true" : "false";
            break;
        case Type::Integer:
            out += std::to_string(int_);
            break;
        case Type::Float:
            appendFloat(out, float_);
            break;
        case Type::String:
            appendEscaped(out, string_);
            break;
        case Type::Array:
            out += '[';
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                newline(level + 1);
                items_[i].dumpTo(out, indent, level + 1);
            }
            // The closing bracket gets its own line only after elements, so an empty array stays
            // "[]" in the indented form too.
            if (!items_.empty()) newline(level);
            out += ']';
            break;
        case Type::Object:
            out += '{';
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                newline(level + 1);
                appendEscaped(out, keys_[i]);
                out += indent > 0 ? ": " : ":";
                items_[i].dumpTo(out, indent, level + 1);
            }
            if (!items_.empty()) newline(level);
            out += '}';
            break;
    }
}

std::string Json::dump() const {
    std::string out;
    dumpTo(out, 0, 0);
    return out;
}

std::string Json::dumpPretty(int indent) const {
    std::string out;
    // An indent below 1 is raised to 1, because 0 would select the compact form.
    dumpTo(out, indent < 1 ? 1 : indent, 0);
    return out;
}

Json Json::parse(std::string_view text) {
    return Parser(text).parseDocument();
}

Result<Json> Json::tryParse(std::string_view text) {
    try {
        return parse(text);
    } catch (const JsonError& e) {
        // The message carries the line and column. Only JsonError is caught; other exceptions,
        // such as a failed allocation, still reach the caller.
        return Result<Json>::failure(e.what());
    }
}

}  // namespace sd
