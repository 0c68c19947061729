#pragma once
// One line of the boxed dialog: its text and the texts of its two choices.
#include <cstdint>
#include <string>

struct DiaLogInfo {
    DiaLogInfo() = default;
    DiaLogInfo(std::string t, std::string one) : txt(std::move(t)), chooseOneTxt(std::move(one)) {}

    std::int32_t chooseNum = 0;
    std::string txt;
    std::string chooseOneTxt;
    std::string chooseTwoTxt;
};
