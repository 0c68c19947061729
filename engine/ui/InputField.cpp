/*
 * Edits one line of text from input events while UiSystem names this field as the focused one.
 * text_ holds the committed text, composition_ what the IME is still composing, and caret_ a
 * position counted in characters, not bytes. Edits go through changed(), which refreshes the shown
 * text and then tells the listeners. Each uiTick advances the blink, refreshes again and places
 * the caret over the text component. Losing focus, by whatever route, drops the composition and
 * reports the end of the edit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/core/Utf8.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sd::ui {

Text* InputField::textComponent() const {
    Entity* e = textComponent_.get();
    return e ? e->getComponent<Text>() : nullptr;
}
void InputField::setTextComponent(Text* t) {
    textComponent_ = t ? &t->entity() : nullptr;
    // What the player types is shown as typed: "<b>" in a name is not markup.
    if (t) t->setRichText(false);
    refreshShown();
}
Graphic* InputField::placeholder() const {
    Entity* e = placeholder_.get();
    return e ? e->getComponent<Graphic>() : nullptr;
}
void InputField::setPlaceholder(Graphic* g) {
    placeholder_ = g ? &g->entity() : nullptr;
    refreshShown();
}

void InputField::setTextWithoutNotify(std::string_view s) {
    std::string clean = utf8::sanitize(s, true);
    // The limit counts characters, so cutting by utf8::prefix never splits a multi-byte one. Zero
    // means no limit.
    if (limit_ > 0 && utf8::length(clean) > limit_)
        clean = std::string(utf8::prefix(clean, limit_));
    text_ = std::move(clean);
    // The old caret may lie past the new text, so it moves to the end.
    caret_ = utf8::length(text_);
    refreshShown();
}

void InputField::setText(std::string_view s) {
    const std::string before = text_;
    setTextWithoutNotify(s);
    // Compares after cleaning and cutting, so a text that ends up the same notifies nobody.
    if (text_ != before) onValueChanged_.invoke(text_);
}

void InputField::setCharacterLimit(int n) {
    limit_ = std::max(0, n);
    // Shortens through setText, so listeners hear of the cut.
    if (limit_ > 0 && utf8::length(text_) > limit_) setText(utf8::prefix(text_, limit_));
}

void InputField::setCaretPosition(int cp) {
    caret_ = std::clamp(cp, 0, utf8::length(text_));
}

bool InputField::isFocused() const {
    const auto* ui = isActiveAndEnabled() ? scene().findSystem<UiSystem>() : nullptr;
    return ui && ui->focusedField() == this;
}

void InputField::activateInputField() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    UiSystem& ui = scene().system<UiSystem>();
    ui.setFocusedField(this);
    // Counts activations so that the Enter key can tell whether a submit handler focused the field
    // again.
    ++activations_;
    blink_ = 0;
    // Tell the platform where the field is, so the IME's candidate list opens next to it.
    const RectTransform* rt = RectTransform::of(entity());
    if (rt) {
        const auto c = rt->worldCorners();
        // Takes the smallest and largest coordinates because the corner that is lowest in the rect
        // need not be so on screen, where y may be flipped.
        Vec2 lo = c[0], hi = c[0];
        for (const Vec2& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        Input::startTextInput(lo, hi - lo);
    } else {
        Input::startTextInput();
    }
}

void InputField::deactivateInputField() {
    if (!isFocused()) return;
    scene().system<UiSystem>().setFocusedField(nullptr);  // calls onFocusLost
}

void InputField::onFocusLost() {
    // Unfinished composition is discarded, not committed: onEndEdit receives text_ alone.
    composition_.clear();
    refreshShown();
    onEndEdit_.invoke(text_);
}

std::string InputField::displayText() const {
    if (composition_.empty()) return text_;
    // Shows the composition at the caret without storing it: "abcd" with the caret at 2 and "xy"
    // composing reads "abxycd", and displayCaret gives 4.
    const std::size_t at = utf8::byteOffset(text_, caret_);
    return text_.substr(0, at) + composition_ + text_.substr(at);
}

int InputField::displayCaret() const {
    return caret_ + utf8::length(composition_);
}

bool InputField::caretVisible() const {
    if (!isFocused()) return false;
    if (caretBlinkRate <= 0) return true;
    // Visible for the first half of each cycle: at rate 2 a cycle lasts half a second, so the
    // caret shows for 0.25 s and hides for 0.25 s.
    return std::fmod(blink_ * caretBlinkRate, 1.0f) < 0.5f;
}

void InputField::insert(std::string_view s) {
    std::string clean = utf8::sanitize(s, true);
    if (limit_ > 0) {
        const int room = limit_ - utf8::length(text_);
        if (room <= 0) return;
        // Keeps what fits: with limit 10 and 8 characters present, inserting "abcde" adds "ab" and
        // moves the caret by 2.
        clean = std::string(utf8::prefix(clean, room));
    }
    if (clean.empty()) return;
    const std::size_t at = utf8::byteOffset(text_, caret_);
    text_.insert(at, clean);
    caret_ += utf8::length(clean);
    changed();
}

void InputField::changed() {
    // Restarts the blink so the caret is visible right after an edit.
    blink_ = 0;
    refreshShown();
    // Comes last, when text, caret and display already agree, since a listener may read the field
    // or end the editing.
    onValueChanged_.invoke(text_);
}

void InputField::processEvents(std::span<const InputEvent> events) {
    for (const InputEvent& e : events) {
        if (!isFocused()) return;  // a listener may have ended the editing
        switch (e.type) {
            case InputEventType::TextCommit:
                // Cleared before the insert, or the refresh would show the composed text beside
                // its committed form.
                composition_.clear();
                insert(e.text);
                break;
            case InputEventType::TextComposition:
                composition_ = utf8::sanitize(e.text, true);
                blink_ = 0;
                refreshShown();
                break;
            case InputEventType::KeyDown: {
                // While the IME composes, editing keys belong to it.
                if (!composition_.empty()) break;
                const int len = utf8::length(text_);
                switch (e.key) {
                    case Key::Backspace:
                        if (caret_ > 0) {
                            // Converts both caret positions to bytes so a whole character goes: in
                            // "aé" with the caret at 2, bytes 1 to 3 are erased.
                            const std::size_t a = utf8::byteOffset(text_, caret_ - 1);
                            const std::size_t b = utf8::byteOffset(text_, caret_);
                            text_.erase(a, b - a);
                            --caret_;
                            changed();
                        }
                        break;
                    case Key::Delete:
                        if (caret_ < len) {
                            const std::size_t a = utf8::byteOffset(text_, caret_);
                            const std::size_t b = utf8::byteOffset(text_, caret_ + 1);
                            text_.erase(a, b - a);
                            changed();
                        }
                        break;
                    case Key::Left:
                        // Moving the caret leaves the text as it is, so only the blink restarts
                        // and no listener runs.
                        caret_ = std::max(0, caret_ - 1), blink_ = 0;
                        break;
                    case Key::Right:
                        caret_ = std::min(len, caret_ + 1), blink_ = 0;
                        break;
                    case Key::Home:
                        caret_ = 0, blink_ = 0;
                        break;
                    case Key::End:
                        caret_ = len, blink_ = 0;
                        break;
                    case Key::Enter:
                        // A held key submits once.
                        if (e.repeat) break;
                        {
                            // A handler that refuses the text and focuses the field again
                            // keeps it focused.
                            const unsigned before = activations_;
                            onSubmit_.invoke(text_);
                            // Testing isFocused would not do: the field is still focused here
                            // whether or not the handler activated it again. Only a changed count
                            // shows that it did.
                            if (activations_ == before) deactivateInputField();
                        }
                        break;
                    case Key::Escape:
                        if (!e.repeat) deactivateInputField();
                        break;
                    default:
                        break;
                }
                break;
            }
            default:
                break;
        }
    }
}

void InputField::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) activateInputField();
}

void InputField::uiTick(float dt) {
    Selectable::uiTick(dt);
    if (isFocused()) blink_ += dt;
    // Also catches changes that made no refresh, such as a commit that cleared the composition but
    // inserted nothing.
    refreshShown();
    placeCaret();
}

void InputField::placeCaret() {
    Text* t = textComponent();
    Entity* caret = caretEntity_.get();
    if (!t) {
        if (caret) caret->setActive(false);
        return;
    }
    // Created on first need as a child of the text, so it moves with it.
    if (!caret) {
        Entity& e = scene().createEntity("Caret", &t->entity());
        auto& rt = e.addComponent<RectTransform>();
        // Anchored at the text's pivot, so the anchored position set below is measured from there.
        rt.setAnchors(t->rectTransform().pivot(), t->rectTransform().pivot());
        auto& img = e.addComponent<Image>();
        // Otherwise the caret would catch pointers meant for the field.
        img.setRaycastTarget(false);
        caret = &e;
        caretEntity_ = caret;
    }
    const bool show = caretVisible();
    if (caret->activeSelf() != show) caret->setActive(show);
    if (!show) return;
    auto* rt = RectTransform::of(*caret);
    if (auto* img = caret->getComponent<Image>()) img->setColor(t->color());
    // Recomputed at each visible tick, so the caret follows the font size: size 20 gives a height
    // of 23.
    rt->setSizeDelta({2, t->fontSize() * 1.15f});
    // displayCaret puts it after the composition; the extra pixel is half the caret's width.
    rt->setAnchoredPosition(t->caretPosition(displayCaret()) + Vec2{1, 0});
}

void InputField::onDisable() {
    // isActiveAndEnabled() is already false here, so ask the UI directly.
    if (auto* ui = scene().findSystem<UiSystem>(); ui && ui->focusedField() == this)
        ui->setFocusedField(nullptr);
    Selectable::onDisable();
}

void InputField::refreshShown() {
    const std::string shown = displayText();
    // Runs at each tick, so it writes only on a difference and leaves an unchanged text alone.
    if (Text* t = textComponent(); t && t->text() != shown) t->setText(shown);
    if (Entity* p = placeholder_.get()) {
        // Composing hides the placeholder too, though text_ is still empty.
        const bool show = text_.empty() && composition_.empty();
        if (p->activeSelf() != show) p->setActive(show);
    }
}

}  // namespace sd::ui
