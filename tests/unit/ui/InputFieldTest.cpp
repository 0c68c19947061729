// The one-line input field with Chinese text: committed text, IME composition, limits and
// deletion in code points, submit and end of editing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/unit/ui/UiFixture.h"

using namespace sd;
using namespace sd::test;
using sd::ui::RectTransform;

namespace {

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto& bg = image("inputName", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 40}, {}});
        field = &bg.entity().addComponent<ui::InputField>();
        label = &rect("Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, &bg.entity())
                     .entity()
                     .addComponent<ui::Text>();
        placeholder = &rect("Placeholder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, &bg.entity())
                           .entity()
                           .addComponent<ui::Text>("请输入名字");
        field->setTextComponent(label);
        field->setPlaceholder(placeholder);
        field->onValueChanged().addListener([this](const std::string& s) { changes.push_back(s); });
        field->onSubmit().addListener([this](const std::string& s) { submits.push_back(s); });
        field->onEndEdit().addListener([this](const std::string& s) { ends.push_back(s); });
        ui().layout();
        InputInjector::tap(1, {480, 270});
        frame();
    }

    ui::InputField* field = nullptr;
    ui::Text* label = nullptr;
    ui::Text* placeholder = nullptr;
    std::vector<std::string> changes, submits, ends;
};

TEST_F(InputFieldTest, ChineseTypedThroughTheImeComposesThenCommits) {
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputWanted());
    EXPECT_TRUE(placeholder->entity().activeSelf());

    InputInjector::compose("ce");
    frame();
    InputInjector::compose("ce shi");
    frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(label->text(), "ce shi");  // the composition shows, but is not the text
    EXPECT_FALSE(placeholder->entity().activeSelf());
    EXPECT_TRUE(changes.empty());
    InputInjector::keyDown(Key::Backspace);  // belongs to the IME while it composes
    frame();
    EXPECT_EQ(field->text(), "");

    InputInjector::compose("");
    InputInjector::typeText("测试");
    frame();
    EXPECT_EQ(field->text(), "测试");
    EXPECT_EQ(field->caretPosition(), 2);
    EXPECT_EQ(changes, (std::vector<std::string>{"测试"}));

    // A composition in the middle of the text shows at the caret.
    InputInjector::keyDown(Key::Left);
    InputInjector::compose("yi");
    frame();
    EXPECT_EQ(label->text(), "测yi试");
    EXPECT_EQ(field->displayCaret(), 3);
    InputInjector::typeText("一");
    frame();
    EXPECT_EQ(field->text(), "测一试");

    InputInjector::keyDown(Key::Enter);
    frame();
    EXPECT_EQ(submits, (std::vector<std::string>{"测一试"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"测一试"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputWanted());
}

TEST_F(InputFieldTest, ASubmitHandlerThatFocusesTheFieldAgainKeepsItEditable) {
    // As the terminal does with a name the board refuses.
    field->onSubmit().addListener([this](const std::string&) { field->activateInputField(); });
    InputInjector::typeText("老王");
    frame();
    InputInjector::tapKey(Key::Enter);
    frame();
    EXPECT_EQ(submits, (std::vector<std::string>{"老王"}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputWanted());
    EXPECT_TRUE(ends.empty()) << "the editing did not end";
    InputInjector::tapKey(Key::Backspace);
    frame();
    EXPECT_EQ(field->text(), "老");
}

TEST_F(InputFieldTest, BackspaceAndTheLimitCountCodePoints) {
    field->setCharacterLimit(4);
    InputInjector::typeText("宇航员A");
    frame();
    EXPECT_EQ(field->text(), "宇航员A");
    InputInjector::typeText("多余");
    frame();
    EXPECT_EQ(field->text(), "宇航员A");  // full: nothing more goes in
    InputInjector::keyDown(Key::Backspace);
    InputInjector::keyDown(Key::Backspace, true);  // a held key repeats
    frame();
    EXPECT_EQ(field->text(), "宇航");
    InputInjector::typeText("员😀X");  // room for two: the emoji is one character
    frame();
    EXPECT_EQ(field->text(), "宇航员😀");
    InputInjector::keyDown(Key::Home);
    InputInjector::keyDown(Key::Delete);
    frame();
    EXPECT_EQ(field->text(), "航员😀");
    field->setText("第一行\n第二行");  // one line: breaks are dropped, then the limit applies
    EXPECT_EQ(field->text(), "第一行第");
    field->setText(std::string("坏\xff\xfe字"));  // malformed bytes from a bad IME are dropped
    EXPECT_EQ(field->text(), "坏字");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditingAndMarkupIsShownAsTyped) {
    auto& other = image("other", {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {}});
    other.entity().addComponent<ui::Button>();
    ui().layout();
    InputInjector::typeText("<b>名</b>");
    frame();
    EXPECT_EQ(label->visibleLength(), 8);  // not bold markup: the player's own characters
    InputInjector::tap(1, {10, 530});
    frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"<b>名</b>"}));
    InputInjector::typeText("x");  // typing with no focused field goes nowhere
    frame();
    EXPECT_EQ(field->text(), "<b>名</b>");

    field->activateInputField();  // the game focuses it again after a refused name
    InputInjector::typeText("x");
    frame();
    EXPECT_EQ(field->text(), "<b>名</b>x");
    field->setInteractable(false);
    field->deactivateInputField();
    InputInjector::tap(1, {480, 270});
    frame();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TheCaretFollowsTheTextAndBlinksWhileFocused) {
    label->setAlignment(ui::Alignment::MiddleLeft);
    frame();
    Entity* caret = label->entity().findChild("Caret");
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->activeSelf());
    auto caretX = [&] { return RectTransform::of(*caret)->anchoredPosition().x; };
    const float atStart = caretX();
    EXPECT_NEAR(atStart, -150 + 1, 1.0f);  // the text rect's left edge
    InputInjector::typeText("星区");
    frame();
    const float afterTwo = caretX();
    EXPECT_NEAR(afterTwo - atStart, label->preferredWidth(), 1.0f);
    InputInjector::keyDown(Key::Left);
    frame();
    EXPECT_NEAR(caretX() - atStart, (afterTwo - atStart) / 2, 0.5f);
    InputInjector::keyDown(Key::End);
    InputInjector::typeText(" ");  // a trailing space moves the caret too
    frame();
    EXPECT_GT(caretX(), afterTwo + 3);

    // Blinks at caretBlinkRate: on for the first half of each period, off for the second.
    int shown = 0, hidden = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        (caret->activeSelf() ? shown : hidden)++;
    }
    EXPECT_GT(shown, 40);
    EXPECT_GT(hidden, 40);
    field->deactivateInputField();
    frame();
    EXPECT_FALSE(caret->activeSelf());
}

}  // namespace
