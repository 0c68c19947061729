// Text: the <shake> effect spans and their jitter, measured sizes, and a chat bubble that
// fits its wrapped text.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "tests/unit/ui/UiFixture.h"

using namespace sd;
using namespace sd::test;

namespace {

class TextTest : public UiFixture {};

TEST_F(TextTest, ShakeSpansAreTheTaggedCharacters) {
    auto& t = rect("dialog").entity().addComponent<ui::Text>("我的头好 <shake>痛 </shake>啊");
    ASSERT_EQ(t.shakeSpans().size(), 1u);
    EXPECT_EQ(t.shakeSpans()[0].begin, 5);  // 我的头好 and the space
    EXPECT_EQ(t.shakeSpans()[0].end, 7);
    EXPECT_EQ(t.visibleLength(), 8);
    std::set<int> shaking;
    for (int i = 0; i < t.visibleLength(); ++i)
        if (t.isShaking(i)) shaking.insert(i);
    EXPECT_EQ(shaking, (std::set<int>{5, 6}));

    t.setText("<shake>a</shake>b<shake>c</shake>");
    EXPECT_EQ(t.shakeSpans().size(), 2u);
    t.setRichText(false);
    EXPECT_TRUE(t.shakeSpans().empty());
}

TEST_F(TextTest, ShakeJittersWithinItsStrengthTheSameWayEveryRun) {
    auto& t = rect("dialog").entity().addComponent<ui::Text>("<shake>痛痛</shake>啊");
    t.shakeStrength = 3;
    t.shakeInterval = 2;
    std::set<std::pair<float, float>> seen;
    for (long frame = 0; frame < 40; ++frame) {
        const Vec2 o = t.shakeOffset(0, frame);
        EXPECT_LE(std::abs(o.x), 3.0f);
        EXPECT_LE(std::abs(o.y), 3.0f);
        seen.insert({o.x, o.y});
        EXPECT_EQ(t.shakeOffset(0, frame), o);  // a pure function of character and frame
    }
    EXPECT_GE(seen.size(), 15u);                            // it does move
    EXPECT_EQ(t.shakeOffset(0, 10), t.shakeOffset(0, 11));  // held for shakeInterval frames
    EXPECT_NE(t.shakeOffset(0, 10), t.shakeOffset(1, 10));  // characters move on their own
    EXPECT_EQ(t.shakeOffset(2, 10), Vec2{});                // 啊 is not in the span
}

TEST_F(TextTest, PreferredSizesFollowTheTextAndTheWrapWidth) {
    auto& rt = rect("label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 50}, {}});
    auto& t = rt.entity().addComponent<ui::Text>("星区星区");
    t.setFontSize(32);
    const float four = t.preferredWidth();
    t.setText("星区星区星区星区");
    const float eight = t.preferredWidth();
    EXPECT_GT(four, 32 * 3.5f);
    EXPECT_NEAR(eight, 2 * four, 2.0f);
    const float oneLine = t.preferredHeight();
    rt.setSizeDelta({four + 1, 50});  // wraps after four characters
    EXPECT_NEAR(t.preferredHeight(), 2 * oneLine, 0.5f * oneLine);
    EXPECT_GT(t.preferredHeight(), 1.5f * oneLine);
    t.setText("<size=64>星</size>");
    EXPECT_GT(t.preferredWidth(), 60);
}

TEST_F(TextTest, ChatBubbleFitsItsWrappedText) {
    // bubble: an image with a fitter and a row layout with padding; its text has a layout
    // element whose preferred width is fixed once the text is wider than the maximum.
    auto& bubble = image("bubble", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {10, 10}, {}});
    auto& row = bubble.entity().addComponent<ui::HorizontalLayoutGroup>();
    row.padding = {12, 12, 8, 8};
    auto& fit = bubble.entity().addComponent<ui::ContentSizeFitter>();
    fit.horizontalFit = ui::FitMode::PreferredSize;
    fit.verticalFit = ui::FitMode::PreferredSize;
    auto& textRt = rect("text", {}, &bubble.entity());
    auto& text = textRt.entity().addComponent<ui::Text>("你好");
    text.setFontSize(24);
    auto& element = textRt.entity().addComponent<ui::LayoutElement>();

    ui::LayoutRebuilder::forceRebuildLayoutImmediate(bubble.rectTransform());
    const Vec2 small = bubble.rectTransform().size();
    EXPECT_NEAR(small.x, text.preferredWidth() + 24, 0.5f);
    EXPECT_GT(small.y, 24 + 16 - 1);

    const float maxTextWidth = 200;
    text.setText("我们在深空中接受到一段从未发现过得波段所发送的讯息");
    if (text.preferredWidth() > maxTextWidth) element.preferredWidth = maxTextWidth;
    ui::LayoutRebuilder::forceRebuildLayoutImmediate(bubble.rectTransform());
    const Vec2 big = bubble.rectTransform().size();
    EXPECT_FLOAT_EQ(big.x, maxTextWidth + 24);
    EXPECT_FLOAT_EQ(textRt.size().x, maxTextWidth);
    EXPECT_GT(big.y, 2.5f * (small.y - 16) + 16);  // three lines or more
    EXPECT_NEAR(big.y, text.preferredHeight() + 16, 0.5f);
}

}  // namespace
