// Rich-text parsing: runs, styles, effect spans, literal and unbalanced tags, typing prefixes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/RichText.h"

using namespace sd;

namespace {

// The defaults describe untagged text, so a table row names just what its tags change. An unset
// colour or size means the run carries none of its own: size=20 sets size, while size=50% leaves
// size unset and puts 0.5 in scale.
struct WantRun {
    std::string text;
    std::optional<Color> color = std::nullopt;
    bool bold = false;
    std::optional<float> size = std::nullopt;
    float scale = 1.0f;
    bool shake = false;
};

struct Case {
    const char* name;
    std::string markup;
    std::vector<WantRun> runs;
    std::vector<RichEffectSpan> spans = {};
};

// Test names show the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Color kRed = Color::rgb8(255, 0, 0);
const Color kBlue = Color::rgb8(0, 0, 255);

class RichTextParse : public ::testing::TestWithParam<Case> {};

// Checks the runs one by one and, through a running character count, that they join up without gap
// or overlap. For shakeSpan the runs start at 0, 1 and 3 and the whole length is 4.
TEST_P(RichTextParse, RunsAndSpans) {
    const Case& c = GetParam();
    RichText rt = RichText::parse(c.markup);
    // Must stop the test on a mismatch, because the loop indexes the parsed runs by the expected
    // count and would read past the end of a shorter result.
    ASSERT_EQ(rt.runs().size(), c.runs.size()) << c.markup;
    int chars = 0;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const RichRun& got = rt.runs()[i];
        const WantRun& want = c.runs[i];
        EXPECT_EQ(got.text, want.text) << c.markup << " run " << i;
        EXPECT_EQ(got.style.color, want.color) << c.markup << " run " << i;
        EXPECT_EQ(got.style.bold, want.bold) << c.markup << " run " << i;
        EXPECT_EQ(got.style.size, want.size) << c.markup << " run " << i;
        EXPECT_FLOAT_EQ(got.style.sizeScale, want.scale) << c.markup << " run " << i;
        // Masks out the shake bit alone, so a run with some other effect would still count as not
        // shaking.
        EXPECT_EQ((got.style.effects & RichText::effectBit("shake")) != 0, want.shake)
            << c.markup << " run " << i;
        EXPECT_EQ(got.firstChar, chars) << c.markup << " run " << i;
        chars += utf8::length(got.text);
    }
    EXPECT_EQ(rt.length(), chars);
    EXPECT_EQ(rt.effects(), c.spans) << c.markup;
}

// Span ends are exclusive and count visible characters: in shakeSpan the shaken text covers
// characters 1 and 2, written as 1, 3. An unclosed tag holds to the end of the text, and a closing
// colour tag goes back to the enclosing colour, not to none. The names become test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        Case{"plain", "飞船 ship", {{"飞船 ship"}}, {}},
        Case{"colour", "<color=#ff0000>红</color>色", {{"红", kRed}, {"色"}}, {}},
        Case{"colourAlpha", "<color=#0000ff80>a</color>", {{"a", Color::rgb8(0, 0, 255, 128)}}, {}},
        Case{"htmlGreen", "<color=green>ok</color>", {{"ok", Color::rgb8(0, 128, 0)}}, {}},
        Case{"quotedValue", "<color=\"red\">a</color>", {{"a", kRed}}, {}},
        Case{"nested",
             "<color=red>a<color=#0000ff>b</color>c</color>d",
             {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d"}},
             {}},
        Case{"bold", "<b>粗</b>体", {{"粗", std::nullopt, true}, {"体"}}, {}},
        Case{"size", "<size=20>a</size>b", {{"a", std::nullopt, false, 20.0f}, {"b"}}, {}},
        Case{"sizePercent",
             "<size=50%>a</size>",
             {{"a", std::nullopt, false, std::nullopt, 0.5f}},
             {}},
        Case{"shakeSpan",
             "前<shake>抖动</shake>后",
             {{"前"}, {"抖动", std::nullopt, false, std::nullopt, 1.0f, true}, {"后"}},
             {{"shake", 1, 3}}},
        Case{"unclosedShake",
             "<shake>ab",
             {{"ab", std::nullopt, false, std::nullopt, 1.0f, true}},
             {{"shake", 0, 2}}},
        Case{"unknownTagLiteral", "<i>x</i>", {{"<i>x</i>"}}, {}},
        Case{"spacedNotATag", "a < b > c", {{"a < b > c"}}, {}},
        Case{"badColourLiteral", "<color=#zzz>x", {{"<color=#zzz>x"}}, {}},
        Case{"strayCloseDropped", "</color>x</b>", {{"x"}}, {}},
        Case{"unclosedColour", "<color=red>到结尾", {{"到结尾", kRed}}, {}},
        Case{"lessThanText", "1 < 2", {{"1 < 2"}}, {}},
        Case{"doubleOpen", "<<b>x", {{"<"}, {"x", std::nullopt, true}}, {}},
        Case{"noCloseBracket", "<color=red", {{"<color=red"}}, {}},
        Case{"terminalLine",
             "><color=green> CONNECTIGN TO </color> 444",
             {{">"}, {" CONNECTIGN TO ", Color::rgb8(0, 128, 0)}, {" 444"}},
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, CountsCodePointsNotBytes) {
    EXPECT_EQ(RichText::visibleLength("<color=red>信号</color>源"), 3);
    EXPECT_EQ(utf8::length("a中\xF0\x9F\x9A\x80"), 3);  // a, 中, rocket
    // A byte that is not valid UTF-8 decodes to one U+FFFD and decoding goes on after it. The
    // literal is split in two because a hex escape takes in every hex digit that follows, and the
    // letter a is one.
    EXPECT_EQ(utf8::decode("\xFF"
                           "a"),
              std::u32string(U"\uFFFDa"));
}

// The count covers visible characters, so tags cost nothing. One character of ab gives the opening
// tag and a with no closing tag, which parses well since an open tag runs to the end. Two
// characters take the closing tag along, zero gives an empty string without the opening tag, and a
// count past the end gives the whole markup.
TEST(RichText, PrefixKeepsTagsWhole) {
    struct P {
        std::string markup;
        int count;
        std::string want;
    };
    const std::vector<P> cases = {
        {"<color=red>ab</color>c", 0, ""},
        {"<color=red>ab</color>c", 1, "<color=red>a"},
        {"<color=red>ab</color>c", 2, "<color=red>ab</color>"},
        {"<color=red>ab</color>c", 3, "<color=red>ab</color>c"},
        {"<color=red>ab</color>c", 9, "<color=red>ab</color>c"},
        {"一<b>二</b><color=red>三</color>", 2, "一<b>二</b>"},
        {"<i>x", 2, "<i"},  // an unknown tag is text and is typed like text
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::prefix(c.markup, c.count), c.want) << c.markup << " " << c.count;
}

TEST(RichText, RegisteredEffectTagsBecomeSpans) {
    const std::uint32_t wave = RichText::effectBit("wave");
    EXPECT_NE(wave, RichText::effectBit("shake"));
    RichText rt = RichText::parse("<wave>ab</wave><shake>c</shake>");
    ASSERT_EQ(rt.effects().size(), 2u);
    // The two spans meet at 2 without sharing a character, since the end is exclusive.
    EXPECT_EQ(rt.effects()[0], (RichEffectSpan{"wave", 0, 2}));
    EXPECT_EQ(rt.effects()[1], (RichEffectSpan{"shake", 2, 3}));
    // Compares the whole mask, so a shake bit leaking into the first run would fail here.
    EXPECT_EQ(rt.runs()[0].style.effects, wave);
}

}  // namespace
