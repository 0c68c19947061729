#pragma once
// JSON values for save files, server answers and designer data. Objects keep their keys in
// insertion order and are written in that order, so a record serialises with its fields in
// declaration order. The compact form has no spaces: {"part":3,"score":120}.
//
// Numbers keep their kind: an integer (64-bit) is written without a point ("3"), a float
// (64-bit) in its shortest round-trip form, with ".0" added when it would otherwise read as an
// integer ("0.0", "0.1", "1e+20"). Non-finite floats are written as null.
// Strings are UTF-8; the parser rejects invalid UTF-8 and lone surrogates.
//
// Reading records and designer data goes through JsonReader (JsonReader.h), which carries the
// file name and key path into every error: "waves.json: maveinfoList[3].maxEnemyNum: expected
// an integer". Mapping records with public fields: JsonCodec.h.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/Result.h"

namespace sd {

/// A JSON syntax error (with its line and column, both from 1) or a type/path error.
class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& message, int line = 0, int column = 0)
        : std::runtime_error(message), line_(line), column_(column) {}
    /// Position of a syntax error; 0 for other errors.
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_;
    int column_;
};

class Json {
public:
    enum class Type { Null, Bool, Integer, Float, String, Array, Object };

    Json() = default;
    Json(std::nullptr_t) {}  // NOLINT: implicit on purpose, as are the ones below
    Json(bool b) : type_(Type::Bool), bool_(b) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Json(T v)
        : type_(Type::Integer), int_(static_cast<std::int64_t>(v)) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (v > static_cast<T>(INT64_MAX)) {  // beyond 64-bit signed: kept as a float
                type_ = Type::Float;
                float_ = static_cast<double>(v);
            }
        }
    }
    Json(double v) : type_(Type::Float), float_(v) {}
    /// A 32-bit float is kept as the double of its own shortest text: 0.1f is written 0.1.
    Json(float v);
    Json(const char* s) : type_(Type::String), string_(s) {}
    Json(std::string s) : type_(Type::String), string_(std::move(s)) {}
    Json(std::string_view s) : type_(Type::String), string_(s) {}

    static Json array(std::initializer_list<Json> items = {});
    static Json object();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isFloat() const { return type_ == Type::Float; }
    bool isNumber() const { return isInteger() || isFloat(); }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    /// "null", "a boolean", "an integer", "a number", "a string", "an array", "an object".
    static const char* describe(Type type);

    // Typed access; a value of another type throws JsonError("expected ...").
    bool asBool() const;
    std::int64_t asInt() const;
    /// An integer or a float.
    double asDouble() const;
    const std::string& asString() const;

    /// Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // --- arrays
    const Json& operator[](std::size_t index) const;
    Json& operator[](std::size_t index);
    /// Appends; a null value becomes an array first.
    void push_back(Json value);
    const std::vector<Json>& items() const;

    // --- objects (members in insertion order)
    /// The member's value, or nullptr (also for non-objects).
    const Json* find(std::string_view key) const;
    Json* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    /// The member's value; a missing key throws JsonError.
    const Json& at(std::string_view key) const;
    /// The member's value, appended as null if missing; a null value becomes an object first.
    Json& operator[](std::string_view key);
    Json& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    /// Replaces the member's value in place, or appends the member.
    void set(std::string_view key, Json value);
    /// Appends a member without looking for the key first: for a caller that knows the key is
    /// new (the parser keeps its own index, so an object with many keys parses in linear time).
    void appendMember(std::string key, Json value);
    /// Replaces the value of the member at `index`.
    void setValueAt(std::size_t index, Json value);
    bool erase(std::string_view key);
    const std::string& keyAt(std::size_t index) const;
    const Json& valueAt(std::size_t index) const;
    const std::vector<std::string>& keys() const { return keys_; }

    /// Same type and value; objects compare member by member in order.
    bool operator==(const Json& other) const;

    /// Compact text, no spaces or line breaks.
    std::string dump() const;
    /// Indented text (two spaces a level by default), one member or element a line.
    std::string dumpPretty(int indent = 2) const;

    /// Parses one JSON text (a UTF-8 byte order mark is skipped). Throws JsonError with the
    /// line and column of the first fault: "line 3, column 7: expected ',' or '}'".
    static Json parse(std::string_view text);
    static Result<Json> tryParse(std::string_view text);

    /// Nesting deeper than this is refused by the parser (keeps hostile input off the stack).
    static constexpr int MaxDepth = 256;

private:
    void requireType(Type t) const;
    void dumpTo(std::string& out, int indent, int level) const;

    Type type_ = Type::Null;
    bool bool_ = false;
    std::int64_t int_ = 0;
    double float_ = 0.0;
    std::string string_;
    std::vector<Json> items_;        // array elements, or object values
    std::vector<std::string> keys_;  // object keys, parallel to items_
};

}  // namespace sd
