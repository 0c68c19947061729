/*
 * Turns scripted calls into InputEvents and hands them to Input::enqueue, the queue the SDL layer
 * also feeds. Each call fills in just the fields its event type uses and goes through send, which
 * stamps the automated mark, so no call can miss it. Nothing changes at the time of the call: the
 * effect shows once the queue is applied at the next frame start.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/Input.h"
#include "engine/core/Utf8.h"

namespace sd {
namespace {

// A count rather than a flag, so Automated objects can nest: with two alive, the end of one leaves
// 1 and events are still marked.
int automationDepth = 0;

void send(InputEvent e) {
    // The mark is fixed when the event is queued, so it stays even if the Automated object is gone
    // before the frame applies it.
    e.automated = automationDepth > 0;
    Input::enqueue(std::move(e));
}

void pointer(InputEventType type, int id, Vec2 p) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = p;
    send(std::move(e));
}

}  // namespace

InputInjector::Automated::Automated() { ++automationDepth; }
InputInjector::Automated::~Automated() { --automationDepth; }

void InputInjector::keyDown(Key key, bool repeat) {
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = key;
    e.repeat = repeat;
    send(std::move(e));
}

void InputInjector::keyUp(Key key) {
    InputEvent e;
    e.type = InputEventType::KeyUp;
    e.key = key;
    send(std::move(e));
}

void InputInjector::tapKey(Key key) {
    keyDown(key);
    keyUp(key);
}

void InputInjector::touchDown(int id, Vec2 p) {
    pointer(InputEventType::PointerDown, id, p);
}
void InputInjector::touchMove(int id, Vec2 p) {
    pointer(InputEventType::PointerMove, id, p);
}
void InputInjector::touchUp(int id, Vec2 p) {
    pointer(InputEventType::PointerUp, id, p);
}
void InputInjector::touchCancel(int id) {
    // A cancel needs no position, since InputView::apply reads none for it and keeps the touch
    // where it was.
    pointer(InputEventType::PointerCancel, id, {});
}

void InputInjector::tap(int id, Vec2 p) {
    touchDown(id, p);
    touchUp(id, p);
}

void InputInjector::mouseMove(Vec2 p) {
    pointer(InputEventType::PointerMove, 0, p);
}

void InputInjector::wheel(float y, float x) {
    InputEvent e;
    e.type = InputEventType::Wheel;
    e.wheel = {x, y};
    send(std::move(e));
}

void InputInjector::typeText(std::string_view text) {
    InputEvent e;
    e.type = InputEventType::TextCommit;
    e.text = std::string(text);
    send(std::move(e));
}

void InputInjector::compose(std::string_view text, int cursor) {
    InputEvent e;
    e.type = InputEventType::TextComposition;
    e.text = std::string(text);
    // A negative cursor becomes the text's length in code points, not bytes, which puts it at the
    // end.
    e.cursor = cursor < 0 ? utf8::length(text) : cursor;
    send(std::move(e));
}

void InputInjector::gamepadStick(Vec2 stick) {
    InputEvent e;
    e.type = InputEventType::GamepadStick;
    e.stick = stick;
    send(std::move(e));
}

void InputInjector::gamepadButton(int button, bool down) {
    InputEvent e;
    e.type = InputEventType::GamepadButton;
    e.button = button;
    e.down = down;
    send(std::move(e));
}

}  // namespace sd
