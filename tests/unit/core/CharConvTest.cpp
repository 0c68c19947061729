// The C-library fallback of the float text conversion must write and read exactly what the
// standard library does, since saves and data files written by one build are read by another.
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Holds the fallback float conversion against std::to_chars and std::from_chars. For writing,
// viaStd and viaFallback turn the same value into text and expectSameText compares the two, with
// and without fixed notation, over chosen and random values. For reading, both parsers get the
// same texts and must agree on the error and, on success, on the end position and the value.
template <class T>
std::string viaStd(T v, bool fixed) {
    // Fixed notation needs the room: the largest double has 309 digits, and tiny ones have over
    // 300 zeros after the point.
    char buf[400];
    auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the text ends at r.ptr.
    return std::string(buf, r.ptr);
}

template <class T>
std::string viaFallback(T v, bool fixed) {
    char buf[400];
    auto r = fixed ? sd::chars::detail::fallbackToChars(buf, buf + sizeof buf, v,
                                                        std::chars_format::fixed)
                   : sd::chars::detail::fallbackToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class T>
void expectSameText(T v) {
    for (bool fixed : {false, true})
        EXPECT_EQ(viaFallback(v, fixed), viaStd(v, fixed)) << "value " << v << " fixed " << fixed;
}

TEST(CharConvTest, FallbackWritesWhatTheStandardWrites) {
    // Includes the sign of -0.0, the smallest subnormal 5e-324, the largest double, and values
    // around the switch between plain and exponent notation.
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 3.0, 12.0, 100.0, 1234.5, 1e20,
                              1e21, 1e-5, 1.5e-7, 123456789.0, 0.000123, 1e300, 5e-324,
                              std::numeric_limits<double>::max(), 2.0 / 3.0};
    for (double d : doubles) expectSameText(d);
    const float floats[] = {0.0f, 0.1f, 0.25f, 1.0f, 10.0f, 1e10f, 3.4e38f, 1e-7f, 16777216.0f,
                            -2.5f, 1.0f / 3.0f};
    for (float f : floats) expectSameText(f);

    // A fixed seed, so a failure can be repeated.
    std::mt19937_64 gen(7);
    for (int i = 0; i < 2000; ++i) {
        double d;
        std::uint64_t bits = gen();
        // Random bits reach the whole range of exponents, which evenly spread numbers would not.
        // They can also form infinities and NaN, skipped below.
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        expectSameText(d);
        // Up to about 100, scaled by a power of two from -30 to 29.
        float f = static_cast<float>(std::ldexp(static_cast<double>(gen() % 100000) / 997.0,
                                                static_cast<int>(gen() % 60) - 30));
        expectSameText(f);
    }
}

TEST(CharConvTest, FallbackReadsWhatTheStandardReads) {
    struct Case {
        const char* text;
        std::errc ec;
        std::size_t used;  // characters consumed on success
    };
    // "1e" is read as 1 and "0x10" as 0, stopping at the letter. A leading plus or space is an
    // error, although the C function strtod accepts both, and hexadecimal too.
    const Case cases[] = {
        {"0.1", std::errc(), 3},    {"-2.5e3", std::errc(), 6},  {"12abc", std::errc(), 2},
        {"1e", std::errc(), 1},     {"0x10", std::errc(), 1},    {"+1", std::errc::invalid_argument, 0},
        {" 1", std::errc::invalid_argument, 0}, {"", std::errc::invalid_argument, 0},
        {"abc", std::errc::invalid_argument, 0}, {"1e999", std::errc::result_out_of_range, 5},
    };
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        // No case yields 7, so a parser that reports success without storing a value is noticed.
        double a = 7, b = 7;
        auto ra = std::from_chars(c.text, end, a);
        auto rb = sd::chars::detail::fallbackFromChars(c.text, end, b);
        EXPECT_EQ(ra.ec, c.ec) << c.text;
        EXPECT_EQ(rb.ec, ra.ec) << c.text;
        // After an error only the codes are compared.
        if (ra.ec == std::errc()) {
            EXPECT_EQ(static_cast<std::size_t>(ra.ptr - c.text), c.used) << c.text;
            EXPECT_EQ(rb.ptr, ra.ptr) << c.text;
            EXPECT_EQ(b, a) << c.text;
        }
    }
    float f = 0;
    auto r = sd::chars::detail::fallbackFromChars("0.1", "0.1" + 3, f);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(f, 0.1f);
}

}  // namespace
