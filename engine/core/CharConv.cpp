/*
 * Turns floating-point values into text and back, through <charconv> where the library announces
 * support for it and through printf and strtod elsewhere. In the fallback, write() settles sign,
 * nan, inf and zero, asks shortestDigits for digits and exponent, builds the fixed and scientific
 * texts from them and lets put() copy the chosen one. read() does the reverse on a terminated copy
 * of the input. The fallback is compiled in both cases; the preprocessor branch at the end only
 * picks what the public functions call.
 */
#include "engine/core/CharConv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sd::chars {


namespace {

// The shortest decimal digits of `v` (finite, not zero) that read back as `v` in its own
// type, and the decimal exponent of the first digit: 0.125 -> "125", -1.
template <class T>
void shortestDigits(T v, std::string& digits, int& exponent) {
    // Nine significant digits identify a float and seventeen a double, so the loop below ends
    // there at the latest.
    const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[64];
    for (int p = 1; p <= maxDigits; ++p) {
        // One digit stands before the point, so p - 1 decimals give p significant digits. 0.1f
        // already reads back from "1e-01" and stops at p = 1.
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buf, nullptr))
                                            : static_cast<T>(std::strtod(buf, nullptr));
        if (back == v || p == maxDigits) break;
    }
    // buf is "d.ddde[+-]xx" (no sign: v is positive here)
    const char* e = std::strchr(buf, 'e');
    digits.clear();
    for (const char* c = buf; c < e; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The text after 'e' carries its own sign: "1.25e-01" gives -1.
    exponent = std::atoi(e + 1);
}

// Fixed notation with as many decimals as the shortest digits need. printf's exact rounding
// gives those digits back, and for a whole number it writes every digit of the exact value
// (86723648.f -> "86723648", not "86723650"), as the standard's shortest form does.
template <class T>
std::string fixedText(T v, const std::string& d, int x) {
    // For 0.125 the digits "125" and exponent -1 give 3 - 1 + 1 = 3 decimals. For 1500, "15" and 3
    // give -2, raised to 0.
    const int decimals = std::max(0, static_cast<int>(d.size()) - 1 - x);
    // The first call only measures. The string gets one byte more for the terminator snprintf
    // writes, and pop_back drops it again.
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, static_cast<double>(v));
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%.*f", decimals, static_cast<double>(v));
    out.pop_back();
    return out;
}

// A single digit gets no point, and the exponent has a sign and at least two digits: "1" with 20
// gives "1e+20", "125" with -1 gives "1.25e-01".
std::string scientificText(const std::string& d, int x) {
    std::string s = d.substr(0, 1);
    if (d.size() > 1) {
        s += '.';
        s.append(d, 1);  // (not "." + substr: GCC 12 at -O3 warns of a false overlap there)
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    return s + exp;
}

std::to_chars_result put(char* f, char* l, const std::string& s) {
    // A text that does not fit writes nothing and returns l with the error. On success no
    // terminator is added; the returned pointer marks the end.
    if (static_cast<std::size_t>(l - f) < s.size()) return {l, std::errc::value_too_large};
    std::memcpy(f, s.data(), s.size());
    return {f + s.size(), std::errc()};
}

template <class T>
std::to_chars_result write(char* f, char* l, T v, bool fixedOnly) {
    // signbit, not v < 0, so that negative zero comes out as "-0".
    std::string sign = std::signbit(v) ? "-" : "";
    if (std::isnan(v)) return put(f, l, sign + "nan");
    if (std::isinf(v)) return put(f, l, sign + "inf");
    // Zero has to leave here, because shortestDigits expects a value that is not zero.
    if (v == 0) return put(f, l, sign + "0");
    std::string d;
    int x = 0;
    shortestDigits(std::fabs(v), d, x);
    std::string fixed = fixedText(std::fabs(v), d, x);
    if (fixedOnly) return put(f, l, sign + fixed);
    std::string sci = scientificText(d, x);
    // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05"
    // and turns scientific.
    return put(f, l, sign + (fixed.size() <= sci.size() ? fixed : sci));
}

// The empty range is tested first, so *f is read only when there is a character. On both kinds of
// error v keeps its old value.
template <class T>
std::from_chars_result read(const char* f, const char* l, T& v) {
    // strtod wants a terminated string and also takes what from_chars refuses.
    if (f == l || *f == '+' || *f == ' ' || (*f >= '\t' && *f <= '\r'))
        return {f, std::errc::invalid_argument};
    std::string text(f, l);
    const char* hex = text[0] == '-' ? text.c_str() + 1 : text.c_str();
    // strtod would take "0x10" as sixteen. Cutting the copy after the zero makes it read 0 and
    // stop at the 'x'; "-0x1" likewise becomes "-0".
    if (hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) text.resize(static_cast<std::size_t>(hex - text.c_str()) + 1);
    char* end = nullptr;
    // strtod does not clear errno on success, so an old ERANGE would look like a failure of this
    // call.
    errno = 0;
    T r = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                     : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {f, std::errc::invalid_argument};
    // The copy begins at f, so an offset in it is the same offset in the caller's range.
    const char* stop = f + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    v = r;
    return {stop, std::errc()};
}

}  // namespace

namespace detail {

std::to_chars_result fallbackToChars(char* f, char* l, double v) { return write(f, l, v, false); }
std::to_chars_result fallbackToChars(char* f, char* l, float v) { return write(f, l, v, false); }
std::to_chars_result fallbackToChars(char* f, char* l, double v, std::chars_format fmt) {
    return write(f, l, v, fmt == std::chars_format::fixed);
}
std::to_chars_result fallbackToChars(char* f, char* l, float v, std::chars_format fmt) {
    return write(f, l, v, fmt == std::chars_format::fixed);
}
std::from_chars_result fallbackFromChars(const char* f, const char* l, double& v) {
    return read(f, l, v);
}
std::from_chars_result fallbackFromChars(const char* f, const char* l, float& v) {
    return read(f, l, v);
}

}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result toChars(char* f, char* l, double v) { return std::to_chars(f, l, v); }
std::to_chars_result toChars(char* f, char* l, float v) { return std::to_chars(f, l, v); }
std::to_chars_result toChars(char* f, char* l, double v, std::chars_format fmt) {
    return std::to_chars(f, l, v, fmt);
}
std::to_chars_result toChars(char* f, char* l, float v, std::chars_format fmt) {
    return std::to_chars(f, l, v, fmt);
}
std::from_chars_result fromChars(const char* f, const char* l, double& v) {
    return std::from_chars(f, l, v);
}
std::from_chars_result fromChars(const char* f, const char* l, float& v) {
    return std::from_chars(f, l, v);
}

#else

std::to_chars_result toChars(char* f, char* l, double v) { return detail::fallbackToChars(f, l, v); }
std::to_chars_result toChars(char* f, char* l, float v) { return detail::fallbackToChars(f, l, v); }
std::to_chars_result toChars(char* f, char* l, double v, std::chars_format fmt) {
    return detail::fallbackToChars(f, l, v, fmt);
}
std::to_chars_result toChars(char* f, char* l, float v, std::chars_format fmt) {
    return detail::fallbackToChars(f, l, v, fmt);
}
std::from_chars_result fromChars(const char* f, const char* l, double& v) {
    return detail::fallbackFromChars(f, l, v);
}
std::from_chars_result fromChars(const char* f, const char* l, float& v) {
    return detail::fallbackFromChars(f, l, v);
}

#endif

}  // namespace sd::chars
