// The chat bubble list: bubbles stack downwards on their side, long texts wrap at the set
// width, the content grows with them and the view keeps the newest in sight.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/narrative/ChatPanelManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using sd::ui::RectSpec;
using sd::ui::RectTransform;

// A bubble: a 40 px head and, below it, an image that fits the text's preferred size (plus
// 10 px of padding each way).
sd::Entity& makeBubble(sd::Scene& s, const char* name) {
    sd::Entity& root = s.createEntity(name);
    root.addComponent<RectTransform>().setSize({10, 10});
    sd::ui::UiFactory::rect(root, "head", RectSpec::at({0.5f, 0.5f}, {40, 40}));
    sd::ui::ImageDef img;
    img.name = "bubble";
    // The pivot is on the top edge, so the image hangs from the root's centre and grows downwards
    // with its text. The height sums in the tests count on this.
    img.rect = RectSpec::at({0.5f, 0.5f}, {10, 10}, {}, {0.5f, 1});
    sd::ui::Image& image = sd::ui::UiFactory::image(root, img);
    auto& group = image.entity().addComponent<sd::ui::VerticalLayoutGroup>();
    group.padding = {10, 10, 10, 10};
    auto& fitter = image.entity().addComponent<sd::ui::ContentSizeFitter>();
    fitter.horizontalFit = sd::ui::FitMode::PreferredSize;
    fitter.verticalFit = sd::ui::FitMode::PreferredSize;
    sd::ui::TextDef t;
    t.fontSize = 20;
    sd::ui::Text& text = sd::ui::UiFactory::text(image.entity(), t);
    text.entity().addComponent<sd::ui::LayoutElement>();
    return root;
}

class ChatPanelManagerTest : public sd::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto& left = sd::TemplateRegistry::add("测试左气泡", [](sd::Scene& s) -> sd::Entity& {
            return makeBubble(s, "左");
        });
        const auto& right = sd::TemplateRegistry::add("测试右气泡", [](sd::Scene& s) -> sd::Entity& {
            return makeBubble(s, "右");
        });
        makeScene([this, &left, &right](sd::Scene& s) {
            sd::Entity& canvas = sd::ui::UiFactory::canvas(s);
            sd::Entity& panel =
                sd::ui::UiFactory::rect(canvas, "chatPanel", RectSpec::at({0.5f, 0.5f}, {500, 300}))
                    .entity();
            auto& scroll = panel.addComponent<sd::ui::ScrollRect>();
            scroll.horizontal = false;
            auto& viewport = sd::ui::UiFactory::rect(panel, "ViewPort", RectSpec::fill());
            // Spans the viewport's top edge with its pivot there, so added height goes downwards.
            // At 300 px it starts as tall as the panel, with nothing to scroll yet.
            auto& content = sd::ui::UiFactory::rect(viewport.entity(), "Content",
                                                    {{0, 1}, {1, 1}, {0.5f, 1}, {0, 300}, {}});
            scroll.setViewport(&viewport);
            scroll.setContent(&content);
            chat = &panel.addComponent<ChatPanelManager>();
            chat->leftBubbleTemplate = &left;
            chat->rightBubbleTemplate = &right;
            // With the 40 px head these give the tests' numbers: a new bubble's root sits 16 + 20
            // = 36 px below the previous bottom.
            chat->stepVertical = 16;
            chat->stepHorizontal = 60;
            chat->maxTextWidth = 200;
        });
        frames(1);
        // Init follows the building of the scene, as it needs the templates and steps set there.
        chat->Init();
    }
    ChatPanelManager* chat = nullptr;
};

TEST_F(ChatPanelManagerTest, BubblesStackDownwardsOnTheirSidesAndTheViewFollows) {
    EXPECT_FLOAT_EQ(chat->halfHeadLength, 20.0f);
    EXPECT_FLOAT_EQ(chat->lastPos, 0.0f);
    ASSERT_NE(chat->content, nullptr);

    chat->AddBubble("你好", false);
    sd::Entity* first = chat->content->entity().children().back();
    // The flag picks the side: false gives x = -30, true gives 30.
    EXPECT_FLOAT_EQ(first->localPosition().x, -30.0f);
    EXPECT_FLOAT_EQ(first->localPosition().y, -36.0f);  // 0 - 16 - 20
    // lastPos is the bottom of the newest bubble, measured downwards from 0, so what lies between
    // the root at -36 and lastPos is the image. Its padding alone takes 20 px, and the upper bound
    // of 60 leaves room for about one line of 20 px text.
    const float h1 = -36.0f - chat->lastPos;             // the fitted bubble's height
    EXPECT_GT(h1, 20.0f);
    EXPECT_LT(h1, 60.0f);

    chat->AddBubble("我在", true);
    sd::Entity* second = chat->content->entity().children().back();
    EXPECT_FLOAT_EQ(second->localPosition().x, 30.0f);
    // Counts on from the first bubble's bottom, -36 - h1, with another 16 + 20. If h1 were 44,
    // that bottom would be -80 and this root would sit at -116.
    EXPECT_FLOAT_EQ(second->localPosition().y, -36.0f - h1 - 36.0f);

    // Enough bubbles to pass the 300 px content: it grows to the last bubble's bottom, and the
    // view is scrolled to the bottom.
    for (int i = 0; i < 6; ++i) chat->AddBubble("第" + std::to_string(i) + "条", i % 2 == 0);
    // lastPos is negative, so its negation is the height the bubbles need; 0.01 absorbs rounding.
    // Eight bubbles of at least 36 + 20 px take 448 px or more, which is sure to pass the initial
    // 300.
    EXPECT_GE(chat->content->size().y, -chat->lastPos - 0.01f);
    EXPECT_GT(chat->content->size().y, 300.0f);
    // A normalized position of 0 is the bottom of the list, 1 the top.
    EXPECT_NEAR(chat->scrollRect->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(ChatPanelManagerTest, ALongTextWrapsAtTheMaximumWidth) {
    chat->AddBubble("短", false);
    // The first bubble starts from lastPos 0, so its height can be read without a saved position;
    // the second needs the one kept in before.
    const float shortHeight = -36.0f - chat->lastPos;
    const float before = chat->lastPos;
    chat->AddBubble("这是一条很长很长的消息，它必须在气泡里换行才能放得下", false);
    sd::Entity* bubble = chat->content->entity().children().back();
    auto* text = bubble->getComponentInChildren<sd::ui::Text>(true);
    auto* element = text->entity().getComponent<sd::ui::LayoutElement>();
    // The panel sets its maxTextWidth on the text's layout element, and that fixed width makes the
    // text wrap. At 20 px a character, the 26 characters would need about 520 px on one line.
    EXPECT_FLOAT_EQ(element->preferredWidth, 200.0f);
    const float longHeight = (before - 36.0f) - chat->lastPos;
    // The factor is below 2 because the 20 px of padding does not grow with the lines: with 24 px
    // lines, one line gives 44 and two give 68, just over 1.5 times as much.
    EXPECT_GT(longHeight, shortHeight * 1.5f);  // two or more lines
}

}  // namespace
