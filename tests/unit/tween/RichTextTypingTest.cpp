// Typing rich text: visible prefixes keep tags whole and balanced; UTF-8 code points count.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RichText.h"
#include "engine/tween/RichTextTyping.h"

using namespace sd;

namespace {

struct Case {
    const char* text;
    int count;
    const char* expected;
};

TEST(RichTextTypingTest, PrefixesKeepTagsWholeAndClosed) {
    const Case cases[] = {
        // Chinese inside a colour tag: one character is one code point of three bytes.
        {"<color=#ff0000>危险</color>", 0, ""},
        {"<color=#ff0000>危险</color>", 1, "<color=#ff0000>危</color>"},
        {"<color=#ff0000>危险</color>", 2, "<color=#ff0000>危险</color>"},
        {"<color=#ff0000>危险</color>", 9, "<color=#ff0000>危险</color>"},
        {"警告：<color=#ff0000>危险</color>区域", 2, "警告"},
        {"警告：<color=#ff0000>危险</color>区域", 3, "警告："},
        {"警告：<color=#ff0000>危险</color>区域", 4, "警告：<color=#ff0000>危</color>"},
        {"警告：<color=#ff0000>危险</color>区域", 5, "警告：<color=#ff0000>危险</color>"},
        {"警告：<color=#ff0000>危险</color>区域", 6, "警告：<color=#ff0000>危险</color>区"},
        {"警告：<color=#ff0000>危险</color>区域", 7, "警告：<color=#ff0000>危险</color>区域"},
        // Nested tags close innermost first.
        {"<b><color=red>快跑</color></b>!", 1, "<b><color=red>快</color></b>"},
        {"<size=40><b>大</b>字</size>", 1, "<size=40><b>大</b></size>"},
        {"<size=40><b>大</b>字</size>", 2, "<size=40><b>大</b>字</size>"},
        // An effect tag that opens after the last shown character is left out.
        {"我的头好 <shake>痛 </shake>啊", 5, "我的头好 "},
        {"我的头好 <shake>痛 </shake>啊", 6, "我的头好 <shake>痛</shake>"},
        {"我的头好 <shake>痛 </shake>啊", 7, "我的头好 <shake>痛 </shake>"},
        {"我的头好 <shake>痛 </shake>啊", 8, "我的头好 <shake>痛 </shake>啊"},
        // A tag left open in the text is closed in prefixes; the whole text stays as written.
        {"<b>粗体", 1, "<b>粗</b>"},
        {"<b>粗体", 2, "<b>粗体"},
        // A closing tag without its opening is kept but closes nothing.
        {"x</b>yz", 2, "x</b>y"},
        // Closings in the wrong order close the tag they name.
        {"<b><size=9>x</b>y</size>z", 1, "<b><size=9>x</size></b>"},
        {"<b><size=9>x</b>y</size>z", 2, "<b><size=9>x</b>y</size>"},
        // A '<' that starts no tag is an ordinary character.
        {"a < b", 3, "a <"},
        {"1<2>3", 2, "1<"},
        {"<>", 1, "<"},
        {"<color=red", 3, "<co"},
        // Tags the renderer does not know are shown as text, so they are typed as text.
        {"a<i>b</i>", 3, "a<i"},
        {"<sprite=1>", 2, "<s"},
        // Line breaks and spaces are characters; a 4-byte emoji is one character.
        {"第一行\n第二行", 4, "第一行\n"},
        {"🚀飞船", 1, "🚀"},
        // Negative counts type nothing.
        {"<b>x</b>", -3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.count));
        EXPECT_EQ(richTextPrefix(c.text, c.count), c.expected);
    }
}

TEST(RichTextTypingTest, VisibleLengthCountsCodePointsOutsideTags) {
    EXPECT_EQ(richTextVisibleLength("<color=#ff0000>危险</color>"), 2);
    EXPECT_EQ(richTextVisibleLength("我的头好 <shake>痛 </shake>啊"), 8);
    EXPECT_EQ(richTextVisibleLength("a < b"), 5);
    EXPECT_EQ(richTextVisibleLength(""), 0);
    EXPECT_EQ(richTextVisibleLength("<b></b>"), 0);
    // A malformed byte counts as one character and never swallows its neighbours.
    EXPECT_EQ(richTextVisibleLength("a\xff"
                                    "b"),
              3);
    EXPECT_EQ(richTextVisibleLength("\xe5\x8d"), 2);  // a cut-off three-byte sequence
}

TEST(RichTextTypingTest, TheRendererSeesExactlyTheTypedCharacters) {
    // Typing and the renderer must agree on what is a tag, or a typed line would show tag
    // text or jump. Every prefix shows k characters, the first k of the whole line.
    const char* texts[] = {
        "警告：<color=#ff0000>危险</color>区域",
        "我的头好 <shake>痛 </shake>啊",
        "<b><color=red>快跑</color></b>！<size=30>大</size>",
        "a < b <i>斜</i> <color=#33ff66",
    };
    for (const char* text : texts) {
        const std::string plain = RichText::parse(text).plainText();
        const int n = richTextVisibleLength(text);
        EXPECT_EQ(RichText::parse(text).length(), n) << text;
        for (int k = 0; k <= n; ++k) {
            const RichText shown = RichText::parse(richTextPrefix(text, k));
            EXPECT_EQ(shown.length(), k) << text << " / " << k;
            EXPECT_EQ(plain.compare(0, shown.plainText().size(), shown.plainText()), 0)
                << text << " / " << k;
        }
    }
}

TEST(RichTextTypingTest, EveryPrefixOfATaggedTextIsBalanced) {
    const std::string text = "<b>提示</b>：<color=#33ff66>信号<size=30>源</size></color>已定位";
    const int n = richTextVisibleLength(text);
    std::string out;
    for (int k = 0; k <= n; ++k) {
        richTextPrefix(text, k, out);
        EXPECT_EQ(richTextVisibleLength(out), k);
        int depth = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            if (out.compare(i, 2, "</") == 0)
                --depth;
            else if (out[i] == '<')
                ++depth;
            EXPECT_GE(depth, 0);
        }
        EXPECT_EQ(depth, 0) << out;
    }
    EXPECT_EQ(out, text);
}

}  // namespace
