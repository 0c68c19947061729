// A name spelt with the gamepad on the terminal: the last letter turns through A-Z and 0-9 both
// ways and wraps, a letter is added or rubbed out, a keyboard's character turns into the wheel,
// and the field's length limit holds.
#include <gtest/gtest.h>

#include <string>

#include "game/narrative/TerminalFocus.h"

namespace {

TEST(TerminalFocusSpelling, EachStepChangesTheNameAsTheWheelSays) {
    struct Case {
        std::string name;
        int turn;
        bool add, rubOut;
        int limit;
        std::string want;
    };
    const Case cases[] = {
        {"", 1, false, false, 12, "A"},      // up on nothing starts at A
        {"", -1, false, false, 12, "9"},     // down on nothing starts at the wheel's end
        {"AB", 1, false, false, 12, "AC"},
        {"AZ", 1, false, false, 12, "A0"},   // letters run on into digits
        {"A9", 1, false, false, 12, "AA"},   // and wrap
        {"AA", -1, false, false, 12, "A9"},
        {"宇航", 1, false, false, 12, "宇A"},  // a typed character turns into the wheel
        {"宇航", -1, false, false, 12, "宇9"},
        {"AB", 0, true, false, 12, "ABA"},
        {"AB", 0, false, true, 12, "A"},
        {"宇", 0, false, true, 12, ""},      // a whole character goes, not a byte
        {"", 0, false, true, 12, ""},
        {"ABC", 0, true, false, 3, "ABC"},   // full: nothing added
        {"", 1, false, false, 0, "A"},       // no limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalFocus::spell(c.name, c.turn, c.add, c.rubOut, c.limit), c.want)
            << c.name << " turn " << c.turn << " add " << c.add << " rub " << c.rubOut;
}

}  // namespace
