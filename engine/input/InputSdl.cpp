// SDL events to Input events. Finger ids from SDL are 64-bit and arbitrary; they are mapped to
// small ids (1, 2, ...) while the finger is down. Coordinates are scaled from window points to
// screen pixels.
#include "engine/input/InputSdl.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace sd::detail {

void textInputRect(Vec2& min, Vec2& size);

namespace {

// Lets the map of pads own its controllers: erasing or replacing an entry closes the device.
struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

// What has to be remembered between SDL events: the ids of the fingers that are down, the open
// controllers by instance id, the last value of each stick axis and whether the left mouse button
// is down. syncWanted starts true so that the first frame with video running brings SDL's text
// input in line with what the game wants.
struct Bridge {
    std::map<SDL_FingerID, int> fingers;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerCloser>> pads;
    float padX = 0, padY = 0;
    bool mouseDown = false;
    bool syncWanted = true;
};

Bridge& bridge() {
    static Bridge b;
    return b;
}

// Maps by ranges where SDL's codes run in sequence, and by the switch elsewhere. The letter range
// needs Key's letters to be contiguous from Key::A in alphabetical order: SDLK_c is 2 past SDLK_a,
// so it gives the key 2 past Key::A. Keys without a counterpart give Key::Unknown, which
// handleSdlEvent drops.
Key keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return digitKey(k - SDLK_0);
    // SDL orders the keypad 1 to 9 and then 0, so the offset needs the + 1 (keypad 5 is 4 past
    // keypad 1, giving digit 5) and keypad 0 has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return digitKey(k - SDLK_KP_1 + 1);
    switch (k) {
        case SDLK_KP_0:
            return Key::Digit0;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        default:
            return Key::Unknown;
    }
}

// Window points to screen pixels (Screen holds the renderer's output size).
Vec2 windowScale(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // An unknown window, or one with no size, gets a scale of 1, which also keeps the division
    // below away from zero. Otherwise a window 1280 points wide on a 2560 pixel output gives 2, so
    // x = 100 becomes 200.
    if (!w) return {1, 1};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {static_cast<float>(Screen::width()) / static_cast<float>(ww),
            static_cast<float>(Screen::height()) / static_cast<float>(wh)};
}

Vec2 fromWindow(Uint32 windowId, float x, float y) {
    const Vec2 s = windowScale(windowId);
    return {x * s.x, y * s.y};
}

void queuePointer(InputEventType type, int id, Vec2 p) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = p;
    Input::enqueue(std::move(e));
}

// Gives a finger the smallest id no other finger holds, starting at 1 because 0 is the mouse. A
// finger that is already known keeps its id. With 1 and 3 in use, the first pass finds 1 taken and
// moves on to 2, which is free.
int allocateFinger(SDL_FingerID f) {
    Bridge& b = bridge();
    if (auto it = b.fingers.find(f); it != b.fingers.end()) return it->second;
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [_, used] : b.fingers)
            if (used == id) taken = true;
        // Leaving by break skips the loop's ++id, so id is still the free one that was just
        // tested.
        if (!taken) break;
    }
    b.fingers[f] = id;
    return id;
}

// SDL gives finger positions as fractions of the window from 0 to 1, so they scale by the screen
// size directly and not through windowScale.
Vec2 fingerPosition(const SDL_TouchFingerEvent& f) {
    return {f.x * static_cast<float>(Screen::width()), f.y * static_cast<float>(Screen::height())};
}

// SDL reports one axis per event, so the stick is rebuilt here from both stored axes. The dead
// zone is measured on the length of the vector, not per axis, which keeps the direction intact. A
// tilt of (0.575, 0) gives (0.575 - 0.15) / 0.85 = 0.5.
void queueStick() {
    const Bridge& b = bridge();
    Vec2 v{b.padX, b.padY};
    const float len = v.length();
    constexpr float kDead = 0.15f;
    // Inside the dead zone a zero stick is still queued, because the view keeps its last stick
    // value until another event replaces it. This branch also keeps a zero length out of the
    // division below.
    if (len < kDead) {
        v = {};
    } else {
        // Rescale so the stick leaves the dead zone at 0 and reaches 1 at full tilt.
        const float scaled = std::fmin(1.0f, (len - kDead) / (1.0f - kDead));
        // The length is capped at 1, so a corner reading of (1, 1) comes out as about (0.71,
        // 0.71).
        v = v / len * scaled;
    }
    InputEvent e;
    e.type = InputEventType::GamepadStick;
    e.stick = v;
    Input::enqueue(std::move(e));
}

int padButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return Input::kPadA;
        case SDL_CONTROLLER_BUTTON_B: return Input::kPadB;
        case SDL_CONTROLLER_BUTTON_X: return Input::kPadX;
        case SDL_CONTROLLER_BUTTON_Y: return Input::kPadY;
        case SDL_CONTROLLER_BUTTON_BACK: return Input::kPadBack;
        case SDL_CONTROLLER_BUTTON_START: return Input::kPadStart;
        default: return -1;
    }
}

// Queues releases as ordinary events instead of changing state directly, so they are applied at
// the next frame start like any other input. Pointers are canceled rather than lifted, so that
// losing the window does not count as a click.
void releaseEverything() {
    for (int k = 1; k < kKeyCount; ++k)
        if (Input::getKey(static_cast<Key>(k))) {
            InputEvent e;
            e.type = InputEventType::KeyUp;
            e.key = static_cast<Key>(k);
            Input::enqueue(std::move(e));
        }
    for (const auto& [_, id] : bridge().fingers)
        queuePointer(InputEventType::PointerCancel, id, {});
    // With the ids forgotten, a late motion or lift of one of these fingers finds no entry in
    // handleSdlEvent and is ignored.
    bridge().fingers.clear();
    if (bridge().mouseDown) queuePointer(InputEventType::PointerCancel, 0, {});
    bridge().mouseDown = false;
    for (int b = 0; b < Input::kGamepadButtons; ++b)
        if (Input::gamepadButton(b)) {
            InputEvent e;
            e.type = InputEventType::GamepadButton;
            e.button = b;
            e.down = false;
            Input::enqueue(std::move(e));
        }
}

}  // namespace

// Only raises a flag; the SDL calls are made by the next beginInputFrame that finds video running.
void requestSdlTextInputSync() {
    bridge().syncWanted = true;
}

void handleSdlEvent(const SDL_Event& ev) {
    Bridge& b = bridge();
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent e;
            e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            // The keycode follows the active keyboard layout, so a key is matched by its letter
            // and not by its place on the board.
            e.key = keyOf(ev.key.keysym.sym);
            e.repeat = ev.key.repeat != 0;
            if (e.key != Key::Unknown) Input::enqueue(std::move(e));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are skipped because the finger events report the same
            // contact; otherwise one touch would press both its own id and pointer 0. Other mouse
            // buttons have no event here.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            b.mouseDown = ev.type == SDL_MOUSEBUTTONDOWN;
            queuePointer(b.mouseDown ? InputEventType::PointerDown : InputEventType::PointerUp, 0,
                         fromWindow(ev.button.windowID, static_cast<float>(ev.button.x),
                                    static_cast<float>(ev.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            queuePointer(InputEventType::PointerMove, 0,
                         fromWindow(ev.motion.windowID, static_cast<float>(ev.motion.x),
                                    static_cast<float>(ev.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports reversed values, so they are negated to keep +y as up. The
            // precise values can be fractions of a notch.
            const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputEvent e;
            e.type = InputEventType::Wheel;
            e.wheel = {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip};
            Input::enqueue(std::move(e));
            break;
        }
        case SDL_FINGERDOWN:
            queuePointer(InputEventType::PointerDown, allocateFinger(ev.tfinger.fingerId),
                         fingerPosition(ev.tfinger));
            break;
        case SDL_FINGERMOTION:
            // A finger with no entry, such as one canceled when the window lost focus, is ignored
            // until it lands again.
            if (auto it = b.fingers.find(ev.tfinger.fingerId); it != b.fingers.end())
                queuePointer(InputEventType::PointerMove, it->second, fingerPosition(ev.tfinger));
            break;
        case SDL_FINGERUP:
            if (auto it = b.fingers.find(ev.tfinger.fingerId); it != b.fingers.end()) {
                queuePointer(InputEventType::PointerUp, it->second, fingerPosition(ev.tfinger));
                // The id is free from here on, so the next finger to land can take it, even within
                // the same frame.
                b.fingers.erase(it);
            }
            break;
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.type = InputEventType::TextCommit;
            e.text = ev.text.text;
            Input::enqueue(std::move(e));
            break;
        }
        case SDL_TEXTEDITING: {
            InputEvent e;
            e.type = InputEventType::TextComposition;
            e.text = ev.edit.text;
            e.cursor = ev.edit.start;
            Input::enqueue(std::move(e));
            break;
        }
        case SDL_TEXTEDITING_EXT: {
            InputEvent e;
            e.type = InputEventType::TextComposition;
            // Without a string the event text stays empty, which ends the composition.
            if (ev.editExt.text) {
                e.text = ev.editExt.text;
                SDL_free(ev.editExt.text);  // the extended event hands its string to us
            }
            e.cursor = ev.editExt.start;
            Input::enqueue(std::move(e));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
                // When a device is added, which is a device index; when it is removed, which is an
                // instance id. The map is therefore keyed by the instance id, or the removal below
                // would not find its entry.
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                b.pads[id].reset(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            b.pads.erase(ev.cdevice.which);
            // A controller that is gone sends no more axis events, so the stick is centred here or
            // it would stay pushed. The pads share one pair of axis values, so removing one
            // centres the stick until the next axis event.
            b.padX = b.padY = 0;
            queueStick();
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // SDL's range goes down to -32768, which lands slightly beyond -1; queueStick's
                // cap on the length takes care of that.
                b.padX = static_cast<float>(ev.caxis.value) / 32767.0f;
            } else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                b.padY = -static_cast<float>(ev.caxis.value) / 32767.0f;  // SDL's y points down
            } else {
                // The right stick and the triggers leave the switch without queueing anything.
                break;
            }
            queueStick();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int button = padButton(ev.cbutton.button);
            if (button < 0) break;
            InputEvent e;
            e.type = InputEventType::GamepadButton;
            e.button = button;
            e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            Input::enqueue(std::move(e));
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys and fingers released while the window had no focus would otherwise stay held.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
            break;
        default:
            break;
    }
}

void beginInputFrame() {
    Input::applyQueuedEvents();
    Bridge& b = bridge();
    // The request stays pending while video is not up, so it is carried out once it is, and a run
    // without video makes no text input calls.
    if (!b.syncWanted || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    b.syncWanted = false;
    // SDL starts text input by default on desktops; the game wants it only while a field is
    // focused, so the IME does not swallow WASD during play.
    const bool wanted = Input::textInputWanted();
    if (wanted) {
        Vec2 min, size;
        textInputRect(min, size);
        SDL_Rect r{static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(size.x),
                   static_cast<int>(size.y)};
        // The rectangle is set before text input starts, and again on a later sync while it is
        // active, so the platform can follow a change of field.
        SDL_SetTextInputRect(&r);
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    } else if (SDL_IsTextInputActive()) {
        SDL_StopTextInput();
    }
}

}  // namespace sd::detail
