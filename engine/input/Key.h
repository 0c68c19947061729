#pragma once
// The keyboard keys the game reads. Letters and digits are the keys that type them in the
// current layout (so "J" is the key with J on it).
#include <cstdint>

namespace sd {

enum class Key : std::uint8_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// Digit key of a number 0..9 (other values give Key::Unknown).
constexpr Key digitKey(int n) {
    return n >= 0 && n <= 9 ? static_cast<Key>(static_cast<int>(Key::Digit0) + n) : Key::Unknown;
}
/// Letter key of 'a'..'z' or 'A'..'Z' (other characters give Key::Unknown).
constexpr Key letterKey(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    return Key::Unknown;
}

}  // namespace sd
