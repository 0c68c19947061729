#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/Utf8.h"
#include "engine/input/InputCapture.h"

namespace sd {

namespace detail {
// Defined with the SDL bridge; called from here so that linking Input always brings the SDL
// bridge in (its strong definitions then replace the application's weak stubs).
void requestSdlTextInputSync();
}  // namespace detail

namespace {

struct State {
    InputView screens;          // what Input's static calls answer from
    std::vector<InputCapture*> captures;  // the top holds the input
    Vec2 mouse;
    bool textWanted = false;
    InputMode mode = InputMode::Pointer;
    Vec2 textRectMin, textRectSize;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frame;  // this frame's events, whoever got them
};

State& state() {
    static State s;
    return s;
}

Input::FrameHook& frameHook() {
    static Input::FrameHook hook;
    return hook;
}

const InputView& nothing() {
    static const InputView empty;
    return empty;
}

int nextCaptureId = 1;

}  // namespace

bool Input::getKey(Key key) {
    return state().screens.getKey(key);
}
bool Input::getKeyDown(Key key) {
    return state().screens.getKeyDown(key);
}
bool Input::getKeyUp(Key key) {
    return state().screens.getKeyUp(key);
}

const std::vector<Touch>& Input::touches() {
    return state().screens.touches();
}
int Input::touchCount() {
    return static_cast<int>(state().screens.touches().size());
}
const Touch* Input::touch(int id) {
    return state().screens.touch(id);
}
Vec2 Input::mousePosition() {
    return state().mouse;
}
Vec2 Input::wheelDelta() {
    return state().screens.wheelDelta();
}

Vec2 Input::gamepadStick() {
    return state().screens.gamepadStick();
}
bool Input::gamepadButton(int b) {
    return state().screens.gamepadButton(b);
}
bool Input::gamepadButtonDown(int b) {
    return state().screens.gamepadButtonDown(b);
}

Vec2 Input::moveAxis() {
    return state().screens.moveAxis();
}

void Input::startTextInput(Vec2 rectMin, Vec2 rectSize) {
    State& s = state();
    s.textWanted = true;
    s.textRectMin = rectMin;
    s.textRectSize = rectSize;
    detail::requestSdlTextInputSync();
}

void Input::stopTextInput() {
    state().textWanted = false;
    state().screens.endComposition();
    holderView().endComposition();
    detail::requestSdlTextInputSync();
}

bool Input::textInputWanted() {
    return state().textWanted;
}
const TextComposition& Input::composition() {
    return state().screens.composition();
}

std::string Input::textThisFrame() {
    return state().screens.textThisFrame();
}

std::span<const InputEvent> Input::events() {
    return state().screens.events();
}

int Input::captureTop() {
    const State& s = state();
    return s.captures.empty() ? 0 : s.captures.back()->id();
}

const InputView& Input::view(int id) {
    State& s = state();
    if (id == 0) return s.screens;
    for (const InputCapture* c : s.captures)
        if (c->id() == id) return c->view_;
    return nothing();
}

// A new holder on top: the one below lets go of everything at once.
InputView& Input::holderView() {
    State& s = state();
    return s.captures.empty() ? s.screens : s.captures.back()->view_;
}

void Input::pushCapture(InputCapture& c) {
    holderView().clear();
    state().captures.push_back(&c);
}

void Input::popCapture(InputCapture& c) {
    // The reader below starts from nothing: it was cleared when it lost the input and has been
    // given no event since, so a key held now is not a press for it when the panel goes.
    std::erase(state().captures, &c);
}

bool Input::playerInput() {
    for (const InputEvent& e : state().frame) {
        if (e.automated) continue;
        switch (e.type) {
            case InputEventType::KeyDown: if (!e.repeat) return true; break;
            case InputEventType::PointerDown:
            case InputEventType::Wheel:
            case InputEventType::TextCommit: return true;
            case InputEventType::GamepadButton: if (e.down) return true; break;
            case InputEventType::GamepadStick: if (e.stick.length() > 0.5f) return true; break;
            default: break;
        }
    }
    return false;
}

InputMode Input::mode() {
    return state().mode;
}

namespace {

// What one event says of the device the player uses; nothing for moves, releases, text and
// a program's input.
std::optional<InputMode> modeOf(const InputEvent& e, bool textWanted) {
    if (e.automated) return std::nullopt;
    switch (e.type) {
        case InputEventType::KeyDown:
            if (!e.repeat && !textWanted) return InputMode::Keys;
            break;
        case InputEventType::GamepadButton:
            if (e.down) return InputMode::Keys;
            break;
        case InputEventType::GamepadStick:
            if (e.stick.length() > 0.5f) return InputMode::Keys;
            break;
        case InputEventType::PointerDown:
        case InputEventType::Wheel: return InputMode::Pointer;
        default: break;
    }
    return std::nullopt;
}

}  // namespace

void Input::reset() {
    for (InputCapture* c : state().captures) c->view_.clear();
    state() = State{};
    detail::requestSdlTextInputSync();
}

void Input::enqueue(InputEvent event) {
    state().queue.push_back(std::move(event));
}

void Input::setFrameHook(FrameHook hook) {
    frameHook() = std::move(hook);
}

void Input::applyQueuedEvents() {
    State& s = state();
    s.frame = std::move(s.queue);
    s.queue.clear();
    // The hook sees every event before anyone gets one: a replay records and plays the same
    // stream whoever holds the input.
    if (frameHook()) frameHook()(s.frame);
    for (const InputEvent& e : s.frame)
        if (const auto m = modeOf(e, s.textWanted)) s.mode = *m;
    InputView& holder = holderView();
    s.screens.beginFrame(&holder == &s.screens ? &s.frame : nullptr);
    for (InputCapture* c : s.captures) c->view_.beginFrame(&holder == &c->view_ ? &s.frame : nullptr);
    for (const InputEvent& e : s.frame) {
        // The mouse's position is known to all (hover, the wheel's target); its presses are not.
        if (e.pointerId == 0 && (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
                                 e.type == InputEventType::PointerUp))
            s.mouse = e.position;
        holder.apply(e);
    }
}

InputCapture::InputCapture() : id_(nextCaptureId++) {
    Input::pushCapture(*this);
}

InputCapture::~InputCapture() {
    Input::popCapture(*this);
}

bool InputCapture::holds() const {
    const auto& c = state().captures;
    return !c.empty() && c.back() == this;
}

// Helpers used by the SDL bridge to place the IME candidate window.
namespace detail {
void textInputRect(Vec2& min, Vec2& size) {
    min = state().textRectMin;
    size = state().textRectSize;
}
}  // namespace detail

}  // namespace sd
