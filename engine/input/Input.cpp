#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Utf8.h"

namespace sd {

namespace detail {
// Defined with the SDL bridge; called from here so that linking Input always brings the SDL
// bridge in (its strong definitions then replace the application's weak stubs).
void requestSdlTextInputSync();
}  // namespace detail

namespace {

struct State {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    std::vector<Touch> touches;
    Vec2 mouse;
    Vec2 wheel;
    Vec2 stick;
    std::array<bool, Input::kGamepadButtons> padHeld{};
    std::array<bool, Input::kGamepadButtons> padDown{};
    TextComposition composition;
    bool textWanted = false;
    Vec2 textRectMin, textRectSize;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> frame;
};

State& state() {
    static State s;
    return s;
}

Input::FrameHook& frameHook() {
    static Input::FrameHook hook;
    return hook;
}

int index(Key k) {
    return static_cast<int>(k);
}

Touch* findTouch(int id) {
    for (Touch& t : state().touches)
        if (t.id == id) return &t;
    return nullptr;
}

void apply(const InputEvent& e) {
    State& s = state();
    switch (e.type) {
        case InputEventType::KeyDown:
            if (e.key == Key::Unknown || e.repeat) break;
            if (!s.held[index(e.key)]) s.down[index(e.key)] = true;
            s.held[index(e.key)] = true;
            break;
        case InputEventType::KeyUp:
            if (e.key == Key::Unknown) break;
            if (s.held[index(e.key)]) s.up[index(e.key)] = true;
            s.held[index(e.key)] = false;
            break;
        case InputEventType::PointerDown: {
            if (e.pointerId == 0) s.mouse = e.position;
            Touch* t = findTouch(e.pointerId);
            if (!t) {
                s.touches.push_back({});
                t = &s.touches.back();
            }
            *t = Touch{e.pointerId, e.position, {}, e.position, TouchPhase::Began};
            break;
        }
        case InputEventType::PointerMove:
            if (e.pointerId == 0) s.mouse = e.position;
            if (Touch* t = findTouch(e.pointerId);
                t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                t->delta += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case InputEventType::PointerUp:
        case InputEventType::PointerCancel:
            if (e.pointerId == 0 && e.type == InputEventType::PointerUp) s.mouse = e.position;
            if (Touch* t = findTouch(e.pointerId)) {
                if (e.type == InputEventType::PointerUp) {
                    t->delta += e.position - t->position;
                    t->position = e.position;
                }
                t->phase =
                    e.type == InputEventType::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case InputEventType::Wheel:
            s.wheel += e.wheel;
            break;
        case InputEventType::TextCommit:
            s.composition = {};
            break;
        case InputEventType::TextComposition:
            s.composition = {e.text, e.cursor};
            break;
        case InputEventType::GamepadStick:
            s.stick = e.stick;
            break;
        case InputEventType::GamepadButton:
            if (e.button < 0 || e.button >= Input::kGamepadButtons) break;
            if (e.down && !s.padHeld[e.button]) s.padDown[e.button] = true;
            s.padHeld[e.button] = e.down;
            break;
    }
}

}  // namespace

bool Input::getKey(Key key) {
    return key != Key::Count && state().held[index(key)];
}
bool Input::getKeyDown(Key key) {
    return key != Key::Count && state().down[index(key)];
}
bool Input::getKeyUp(Key key) {
    return key != Key::Count && state().up[index(key)];
}

const std::vector<Touch>& Input::touches() {
    return state().touches;
}
int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}
const Touch* Input::touch(int id) {
    return findTouch(id);
}
Vec2 Input::mousePosition() {
    return state().mouse;
}
Vec2 Input::wheelDelta() {
    return state().wheel;
}

Vec2 Input::gamepadStick() {
    return state().stick;
}
bool Input::gamepadButton(int b) {
    return b >= 0 && b < kGamepadButtons && state().padHeld[b];
}
bool Input::gamepadButtonDown(int b) {
    return b >= 0 && b < kGamepadButtons && state().padDown[b];
}

Vec2 Input::moveAxis() {
    auto axis = [](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (getKey(pos1) || getKey(pos2)) v += 1;
        if (getKey(neg1) || getKey(neg2)) v -= 1;
        return v;
    };
    Vec2 keys{axis(Key::A, Key::Left, Key::D, Key::Right),
              axis(Key::S, Key::Down, Key::W, Key::Up)};
    const Vec2 stick = state().stick;
    return {std::fabs(stick.x) > std::fabs(keys.x) ? stick.x : keys.x,
            std::fabs(stick.y) > std::fabs(keys.y) ? stick.y : keys.y};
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
    state().composition = {};
    detail::requestSdlTextInputSync();
}

bool Input::textInputWanted() {
    return state().textWanted;
}
const TextComposition& Input::composition() {
    return state().composition;
}

std::string Input::textThisFrame() {
    std::string out;
    for (const InputEvent& e : state().frame)
        if (e.type == InputEventType::TextCommit) out += e.text;
    return out;
}

std::span<const InputEvent> Input::events() {
    return state().frame;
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

void Input::reset() {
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
    s.down.fill(false);
    s.up.fill(false);
    s.padDown.fill(false);
    s.wheel = {};
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    s.frame = std::move(s.queue);
    s.queue.clear();
    if (frameHook()) frameHook()(s.frame);
    for (const InputEvent& e : s.frame) apply(e);
    std::sort(s.touches.begin(), s.touches.end(),
              [](const Touch& a, const Touch& b) { return a.id < b.id; });
}

// Helpers used by the SDL bridge to place the IME candidate window.
namespace detail {
void textInputRect(Vec2& min, Vec2& size) {
    min = state().textRectMin;
    size = state().textRectSize;
}
}  // namespace detail

}  // namespace sd
