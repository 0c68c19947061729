// How the HUD writes hit points and coordinates.
#include <gtest/gtest.h>

#include "game/hud/NumberText.h"

namespace {

// Compares the text NumberText gives for chosen floats, in the shortest form and rounded to one
// decimal.
TEST(NumberTextTest, ShortestFormOfFloats) {
    struct Case {
        float v;
        const char* text;
    };
    // A third needs eight digits to read back as the same float, and negative zero loses its sign.
    const Case cases[] = {{10, "10"},       {9.5f, "9.5"}, {0, "0"},   {-0.0f, "0"},
                          {0.1f, "0.1"},    {13, "13"},    {-3, "-3"}, {1.0f / 3, "0.33333334"},
                          {435.2f, "435.2"}};
    for (const Case& c : cases) EXPECT_EQ(NumberText::shortest(c.v), c.text) << c.v;
}

TEST(NumberTextTest, OneDecimalRoundsHalvesToEven) {
    struct Case {
        float v;
        const char* text;
    };
    // 435.25 and 435.75 are exact halves and go to the even digits 2 and 8, while 2.15f is stored
    // slightly above the half and goes up.
    const Case cases[] = {{435.0f, "435"},    {435.25f, "435.2"}, {435.75f, "435.8"},
                          {-10.87f, "-10.9"}, {-3.75f, "-3.8"},   {0.04f, "0"},
                          {-0.04f, "0"},      {2.15f, "2.2"},     {0.25f, "0.2"},
                          {0.35f, "0.3"}};  // 0.35f is just below the half
    for (const Case& c : cases) EXPECT_EQ(NumberText::oneDecimal(c.v), c.text) << c.v;
}

}  // namespace
