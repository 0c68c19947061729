/*
 * Keeps one reader's picture of the input and answers its queries. For each frame beginFrame must
 * come first, to drop what lasted a single frame, followed by apply for each event in arrival
 * order. Held keys and buttons, the stick, live touches and the composition carry over between
 * frames, while the down and up marks and the wheel start afresh. Text and events are not copied
 * but read from the frame's event list.
 */
#include "engine/input/InputView.h"

#include <algorithm>
#include <cmath>

namespace sd {

namespace {
int index(Key k) {
    return static_cast<int>(k);
}
bool valid(Key k) {
    return k != Key::Unknown && k != Key::Count;
}
}  // namespace

bool InputView::getKey(Key key) const {
    // Key::Count is not a key and is refused before it can index the array. Key::Unknown needs no
    // check, since apply never sets its slot.
    return key != Key::Count && held_[index(key)];
}
bool InputView::getKeyDown(Key key) const {
    return key != Key::Count && down_[index(key)];
}
bool InputView::getKeyUp(Key key) const {
    return key != Key::Count && up_[index(key)];
}

const Touch* InputView::touch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

Touch* InputView::findTouch(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool InputView::gamepadButton(int b) const {
    return b >= 0 && b < kGamepadButtons && padHeld_[b];
}
bool InputView::gamepadButtonDown(int b) const {
    return b >= 0 && b < kGamepadButtons && padDown_[b];
}

// Opposite keys cancel out, and each axis then takes whichever of keys and stick is larger in
// size. With D held and the stick at -0.4, x is 1; with A and D both held, the keys give 0 and x
// is -0.4. Two keys give a diagonal of (1, 1), which is not normalised.
Vec2 InputView::moveAxis() const {
    auto axis = [this](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (getKey(pos1) || getKey(pos2)) v += 1;
        if (getKey(neg1) || getKey(neg2)) v -= 1;
        return v;
    };
    const Vec2 keys{axis(Key::A, Key::Left, Key::D, Key::Right),
                    axis(Key::S, Key::Down, Key::W, Key::Up)};
    return {std::fabs(stick_.x) > std::fabs(keys.x) ? stick_.x : keys.x,
            std::fabs(stick_.y) > std::fabs(keys.y) ? stick_.y : keys.y};
}

std::string InputView::textThisFrame() const {
    std::string out;
    for (const InputEvent& e : events())
        if (e.type == InputEventType::TextCommit) out += e.text;
    return out;
}

// The span points into the vector passed to beginFrame, so that vector must outlive its use and
// not grow meanwhile. After clear there is no frame and the span is empty.
std::span<const InputEvent> InputView::events() const {
    if (!frame_) return {};
    return {frame_->data(), frame_->size()};
}

void InputView::beginFrame(const std::vector<InputEvent>* frame) {
    down_.fill(false);
    up_.fill(false);
    padDown_.fill(false);
    wheel_ = {};
    // Ended touches stay readable for the frame they ended in and go here. This has to come before
    // the loop below, which would turn them back into Stationary ones that never leave.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    frame_ = frame;
}

void InputView::clear() {
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
    touches_.clear();
    wheel_ = {};
    stick_ = {};
    padHeld_.fill(false);
    padDown_.fill(false);
    composition_ = {};
    frame_ = nullptr;
}

void InputView::apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown:
            if (!valid(e.key) || e.repeat) break;
            // Only a change from up to down counts as a press. A tap within one frame leaves both
            // the down and up marks set and the key not held.
            if (!held_[index(e.key)]) down_[index(e.key)] = true;
            held_[index(e.key)] = true;
            break;
        case InputEventType::KeyUp:
            // A key this view never saw go down (held when the view got the input) is not
            // released here either.
            if (!valid(e.key)) break;
            if (held_[index(e.key)]) up_[index(e.key)] = true;
            held_[index(e.key)] = false;
            break;
        case InputEventType::PointerDown: {
            Touch* t = findTouch(e.pointerId);
            // An id that lands again before its old touch was removed takes over that entry, so no
            // id appears twice.
            if (!t) {
                touches_.push_back({});
                t = &touches_.back();
            }
            *t = Touch{e.pointerId, e.position, {}, e.position, TouchPhase::Began};
            // Sorting moves the elements, so t may point at another touch afterwards and must not
            // be used past this line.
            std::sort(touches_.begin(), touches_.end(),
                      [](const Touch& a, const Touch& b) { return a.id < b.id; });
            break;
        }
        case InputEventType::PointerMove:
            // A mouse move with no touch entry changes nothing here, and neither does a move after
            // the touch has ended.
            if (Touch* t = findTouch(e.pointerId);
                t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                // Moves add up over the frame: from 100 to 110 and then 115 gives a delta of 15. A
                // touch that began this frame stays Began, so its start is not hidden by a move.
                t->delta += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case InputEventType::PointerUp:
        case InputEventType::PointerCancel:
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
            wheel_ += e.wheel;
            break;
        case InputEventType::TextCommit:
            // Committed text replaces what was being composed, so the composition ends with it.
            composition_ = {};
            break;
        case InputEventType::TextComposition:
            composition_ = {e.text, e.cursor};
            break;
        case InputEventType::GamepadStick:
            stick_ = e.stick;
            break;
        case InputEventType::GamepadButton:
            if (e.button < 0 || e.button >= kGamepadButtons) break;
            if (e.down && !padHeld_[e.button]) padDown_[e.button] = true;
            padHeld_[e.button] = e.down;
            break;
    }
}

}  // namespace sd
