// The opening's bubble test: each Space adds the next of the ten test lines as a bubble (on a
// random side), and after the last one it starts again at the first.
#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/extras/OpenScene.h"
#include "game/narrative/ChatPanelManager.h"
#include "tests/support/EngineFixture.h"

namespace sd::test {
namespace {

using ui::RectSpec;

// The smallest bubble the list accepts: a head and an image holding the text.
Entity& bubble(Scene& s) {
    Entity& root = s.createEntity("气泡");
    root.addComponent<ui::RectTransform>().setSize({10, 10});
    ui::UiFactory::rect(root, "head", RectSpec::at({0.5f, 0.5f}, {40, 40}));
    ui::Image& image = ui::UiFactory::image(root, ui::ImageDef{});
    ui::UiFactory::text(image.entity(), ui::TextDef{});
    return root;
}

class OpenSceneBubblesTest : public EngineFixture {};

TEST_F(OpenSceneBubblesTest, SpaceAddsTheTenLinesInOrderThenStartsAgain) {
    const auto& tpl =
        TemplateRegistry::add("开场气泡", [](Scene& s) -> Entity& { return bubble(s); });
    ChatPanelManager* chat = nullptr;
    OpenScene* open = nullptr;
    makeScene([&](Scene& s) {
        Entity& canvas = ui::UiFactory::canvas(s);
        Entity& panel =
            ui::UiFactory::rect(canvas, "chatPanel", RectSpec::at({0.5f, 0.5f}, {500, 300}))
                .entity();
        auto& scroll = panel.addComponent<ui::ScrollRect>();
        auto& viewport = ui::UiFactory::rect(panel, "ViewPort", RectSpec::fill());
        auto& content = ui::UiFactory::rect(viewport.entity(), "Content",
                                            {{0, 1}, {1, 1}, {0.5f, 1}, {0, 300}, {}});
        scroll.setViewport(&viewport);
        scroll.setContent(&content);
        chat = &panel.addComponent<ChatPanelManager>();
        chat->leftBubbleTemplate = &tpl;
        chat->rightBubbleTemplate = &tpl;
        open = &s.createEntity("开场").addComponent<OpenScene>();
        open->cpm = chat;
        open->skippable = false;  // the designers' scene: keys are for the test
    });
    frames(1);
    ASSERT_EQ(open->dialogue.size(), 10u);
    for (int i = 0; i < 12; ++i) {
        InputInjector::tapKey(Key::Space);
        frames(1);
    }
    const auto& bubbles = chat->content->entity().children();
    ASSERT_EQ(bubbles.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const auto* text = bubbles[static_cast<size_t>(i)]->getComponentInChildren<ui::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), OpenScene::testLine(i % 10)) << i;
    }
    EXPECT_EQ(open->count, 2);
    EXPECT_FALSE(open->ended());
}

}  // namespace
}  // namespace sd::test
