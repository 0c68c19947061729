#pragma once
// A one-line text entry. Pressing it focuses it and asks the platform for text input (so an
// IME can compose Chinese); pressing anywhere else, Enter or Escape ends the editing.
//
// While focused it takes this frame's committed text, the IME's composition (shown at the
// caret but not part of text() until committed) and the editing keys Backspace, Delete,
// Left, Right, Home, End, Enter and Escape (held keys repeat). Text is UTF-8; characterLimit
// and the caret count code points, so Backspace removes a whole Chinese character. Line breaks,
// tabs and malformed UTF-8 are dropped.
//
//   onValueChanged(text)  after every change of text() (not for composition updates)
//   onSubmit(text)        Enter (editing ends after it, unless a handler focused the field
//                         again with activateInputField: a refused entry stays editable)
//   onEndEdit(text)       whenever editing ends (Enter, Escape, focus lost)
//
// The field writes what it shows into its text component (a Text child), shows the
// placeholder graphic only while the field is empty and nothing is being composed, and keeps a
// blinking caret (an Image child "Caret" of the text, made on first use) at the caret.
#include <span>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace sd::ui {

class Text;
class Graphic;

class InputField : public Selectable {
public:
    const std::string& text() const { return text_; }
    /// Cleans, applies the limit, moves the caret to the end; notifies when it changed.
    void setText(std::string_view s);
    void setTextWithoutNotify(std::string_view s);
    /// Code points; 0 = no limit.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int n);

    Text* textComponent() const;
    void setTextComponent(Text* t);
    Graphic* placeholder() const;
    void setPlaceholder(Graphic* g);

    bool isFocused() const;
    /// Focuses the field (keyboard and IME go to it from the next frame's events).
    void activateInputField();
    /// Ends the editing (onEndEdit) if focused.
    void deactivateInputField();

    /// Caret position in code points (0..length).
    int caretPosition() const { return caret_; }
    void setCaretPosition(int cp);
    const std::string& composition() const { return composition_; }
    /// text() with the composition at the caret: what the text component shows.
    std::string displayText() const;
    /// The caret's code-point index within displayText().
    int displayCaret() const;
    /// Caret shown at this moment (blinks while focused).
    bool caretVisible() const;
    float caretBlinkRate = 0.85f;  // blinks per second

    UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UiEvent<const std::string&>& onSubmit() { return onSubmit_; }
    UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

    /// UI-internal: the focused field gets the frame's events, and the news of losing focus.
    void processEvents(std::span<const InputEvent> events);
    void onFocusLost();

    void onPointerDown(const PointerEvent& e) override;
    void uiTick(float dt) override;
    void onDisable() override;

private:
    void insert(std::string_view s);
    void changed();
    void refreshShown();
    void placeCaret();

    std::string text_;
    std::string composition_;
    int caret_ = 0;
    int limit_ = 0;
    float blink_ = 0;
    unsigned activations_ = 0;  // activateInputField calls, to see a submit handler's
    EntityRef textComponent_, placeholder_, caretEntity_;
    UiEvent<const std::string&> onValueChanged_, onSubmit_, onEndEdit_;
};

}  // namespace sd::ui
