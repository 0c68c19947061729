#pragma once
// One shared text shown over the ship by the opening sequence.
#include <string>

class Constant {
public:
    static inline std::string Talk = "...";
};
