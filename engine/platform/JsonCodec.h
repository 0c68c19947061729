#pragma once
// Mapping between C++ values and Json. A record with public fields lists them once, in
// declaration order, and is written as an object with those keys in that order:
//
//   struct CountData {
//       int part = 0;
//       int score = 0;
//       SD_JSON_FIELDS(part, score)       // the key is the field's own name
//   };
//   std::string text = toJsonText(data);  // {"part":3,"score":120}
//   fromJson(JsonReader::parseText(text, "CountData"), data);
//
// (SD_JSON_FIELDS(a, b) is short for
//   template <class V> void jsonFields(V& v) { v("a", a); v("b", b); }
// which can also be written by hand when a key must differ from the field name.)
//
// Reading rules: a key that is missing, or whose value is null, leaves the field as it was
// (so a record keeps its defaults); keys the record does not know are ignored; integers are
// accepted where a float is expected, but not the other way round; an enumeration is read from
// its number; a value of the wrong type, or an integer outside the field's range, throws
// JsonError naming the source and the key path.
//
// Writing rules: integers and enumerations (by number) as JSON integers; float and double as
// JSON numbers (a 32-bit float in its own shortest form: 0.1f is written 0.1); bool; strings;
// std::optional<std::string> without a value as "" (an absent text is written empty), other
// empty optionals as null; std::vector as arrays; nested records as nested objects.
// Other types: specialise JsonCodec<T> with static write(const T&) and read(JsonReader, T&).
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"

namespace sd {

template <class T, class Enable = void>
struct JsonCodec;

namespace detail {

struct JsonFieldWriter {
    Json* out;
    template <class F>
    void operator()(const char* name, const F& field) {
        out->set(name, JsonCodec<F>::write(field));
    }
};

struct JsonFieldReader {
    const JsonReader* in;
    template <class F>
    void operator()(const char* name, F& field) {
        std::optional<JsonReader> member = in->find(name);
        if (member && !member->isNull()) JsonCodec<F>::read(*member, field);
    }
};

template <class T>
concept JsonRecord = requires(T& t, JsonFieldWriter& w) {
    t.jsonFields(w);
};

}  // namespace detail

/// True for the visitor that writes a record. A record whose file format grew may leave keys
/// out while they hold their defaults, so files that never needed them stay as they were:
///
///   template <class V> void jsonFields(V& v) {
///       v("part", part);
///       if (!isJsonWriter<V> || !note.empty()) v("note", note);
///   }
template <class V>
inline constexpr bool isJsonWriter = std::is_same_v<V, detail::JsonFieldWriter>;

template <>
struct JsonCodec<bool> {
    static Json write(bool v) { return Json(v); }
    static void read(const JsonReader& in, bool& out) { out = in.asBool(); }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json write(T v) { return Json(static_cast<std::int64_t>(v)); }
    static void read(const JsonReader& in, T& out) {
        std::int64_t v = in.asInt64();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max())
                in.fail("integer out of range");
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                in.fail("integer out of range");
        }
        out = static_cast<T>(v);
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json write(T v) {
        if constexpr (std::is_same_v<T, float>)
            return Json(v);  // written in the float's own shortest form
        else
            return Json(static_cast<double>(v));
    }
    static void read(const JsonReader& in, T& out) { out = static_cast<T>(in.asDouble()); }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static Json write(T v) { return JsonCodec<Underlying>::write(static_cast<Underlying>(v)); }
    static void read(const JsonReader& in, T& out) {
        Underlying u{};
        JsonCodec<Underlying>::read(in, u);
        out = static_cast<T>(u);
    }
};

template <>
struct JsonCodec<std::string> {
    static Json write(const std::string& v) { return Json(v); }
    static void read(const JsonReader& in, std::string& out) { out = in.asString(); }
};

template <>
struct JsonCodec<Json> {
    static Json write(const Json& v) { return v; }
    static void read(const JsonReader& in, Json& out) { out = in.json(); }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static Json write(const std::optional<T>& v) {
        if (v) return JsonCodec<T>::write(*v);
        if constexpr (std::is_same_v<T, std::string>) return Json("");
        return Json();
    }
    static void read(const JsonReader& in, std::optional<T>& out) {
        if (in.isNull()) {
            out.reset();
            return;
        }
        T v{};
        JsonCodec<T>::read(in, v);
        out = std::move(v);
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(JsonCodec<T>::write(e));
        return a;
    }
    static void read(const JsonReader& in, std::vector<T>& out) {
        in.expectArray();
        std::vector<T> result;
        result.reserve(in.size());
        for (const JsonReader& e : in.elements()) {
            T v{};
            JsonCodec<T>::read(e, v);
            result.push_back(std::move(v));
        }
        out = std::move(result);
    }
};

template <detail::JsonRecord T>
struct JsonCodec<T> {
    static Json write(const T& v) {
        Json obj = Json::object();
        detail::JsonFieldWriter w{&obj};
        const_cast<T&>(v).jsonFields(w);  // the writer only reads the fields
        return obj;
    }
    static void read(const JsonReader& in, T& out) {
        in.expectObject();
        detail::JsonFieldReader r{&in};
        out.jsonFields(r);
    }
};

template <class T>
Json toJson(const T& value) {
    return JsonCodec<T>::write(value);
}
/// Compact JSON text of a value.
template <class T>
std::string toJsonText(const T& value) {
    return toJson(value).dump();
}
/// Reads into an existing value (fields without a key keep their values). Throws JsonError.
template <class T>
void fromJson(const JsonReader& in, T& out) {
    JsonCodec<T>::read(in, out);
}
template <class T>
void fromJson(const Json& in, T& out, std::string sourceName = {}) {
    JsonCodec<T>::read(JsonReader::borrow(in, std::move(sourceName)), out);
}
/// Parses text into a value; syntax and mapping errors throw JsonError naming the source.
template <class T>
void fromJsonText(std::string_view text, T& out, std::string sourceName = {}) {
    fromJson(JsonReader::parseText(text, std::move(sourceName)), out);
}

}  // namespace sd

// --- SD_JSON_FIELDS(a, b, ...): the field list of a record (up to 80), keys named as the fields.
#define SD_JSON_PARENS_ ()
#define SD_JSON_EXPAND_(...) SD_JSON_EXPAND4_(SD_JSON_EXPAND4_(SD_JSON_EXPAND4_(__VA_ARGS__)))
#define SD_JSON_EXPAND4_(...) SD_JSON_EXPAND3_(SD_JSON_EXPAND3_(SD_JSON_EXPAND3_(__VA_ARGS__)))
#define SD_JSON_EXPAND3_(...) SD_JSON_EXPAND2_(SD_JSON_EXPAND2_(SD_JSON_EXPAND2_(__VA_ARGS__)))
#define SD_JSON_EXPAND2_(...) SD_JSON_EXPAND1_(SD_JSON_EXPAND1_(SD_JSON_EXPAND1_(__VA_ARGS__)))
#define SD_JSON_EXPAND1_(...) __VA_ARGS__
#define SD_JSON_FOR_EACH_(macro, ...) \
    __VA_OPT__(SD_JSON_EXPAND_(SD_JSON_FOR_EACH_HELPER_(macro, __VA_ARGS__)))
#define SD_JSON_FOR_EACH_HELPER_(macro, a1, ...) \
    macro(a1) __VA_OPT__(SD_JSON_FOR_EACH_AGAIN_ SD_JSON_PARENS_(macro, __VA_ARGS__))
#define SD_JSON_FOR_EACH_AGAIN_() SD_JSON_FOR_EACH_HELPER_
#define SD_JSON_FIELD_(field) sdJsonVisitor_(#field, field);
#define SD_JSON_FIELDS(...)                            \
    template <class SdJsonVisitor_>                    \
    void jsonFields(SdJsonVisitor_& sdJsonVisitor_) {  \
        (void)sdJsonVisitor_;                          \
        SD_JSON_FOR_EACH_(SD_JSON_FIELD_, __VA_ARGS__) \
    }
