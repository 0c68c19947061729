#pragma once
// Floating-point text conversion with the meaning of std::to_chars / std::from_chars.
//
// The standard library of our browser toolchain (the libc++ of Debian's Emscripten) has the
// integer forms of <charconv> but not the floating-point ones. Code that writes or reads a
// float or double calls these instead; where the library has them they are the standard
// functions, elsewhere a fallback on the C library gives the same text:
//
//   char buf[32];
//   auto [end, ec] = sd::chars::toChars(buf, buf + sizeof buf, 0.1f);   // "0.1"
//
// toChars without a format writes the shortest text that reads back as the same value, in
// fixed or scientific notation, whichever is shorter (fixed on a tie); with
// std::chars_format::fixed it always writes fixed notation. fromChars reads what the
// standard's general format accepts (no leading spaces or '+'), and reports
// std::errc::result_out_of_range for values beyond the type's range.
#include <charconv>
#include <system_error>

namespace sd::chars {

std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format);

std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

namespace detail {
// The C-library forms, used where the standard library lacks them; compiled everywhere so the
// native tests can hold them to the standard's output.
std::to_chars_result fallbackToChars(char* first, char* last, double value);
std::to_chars_result fallbackToChars(char* first, char* last, float value);
std::to_chars_result fallbackToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result fallbackToChars(char* first, char* last, float value, std::chars_format format);
std::from_chars_result fallbackFromChars(const char* first, const char* last, double& value);
std::from_chars_result fallbackFromChars(const char* first, const char* last, float& value);
}  // namespace detail

}  // namespace sd::chars
