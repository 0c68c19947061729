#pragma once
// How the HUD writes numbers: the shortest decimal text that reads back as the same 32-bit
// float ("10", "9.5", "0.1"), and coordinates brought to one decimal place with ties to even.
#include <string>

class NumberText {
public:
    /// Shortest round-trip form of a 32-bit float; no exponent for ordinary magnitudes.
    static std::string shortest(float v);
    /// v rounded to one decimal place (halves to the even neighbour), in shortest form.
    static std::string oneDecimal(float v);
};
