#pragma once
// Where content sits inside a rect: text in its box, children in a layout group.
namespace sd::ui {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0 (left), 0.5, 1 (right).
constexpr float alignmentX(Alignment a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
/// 0 (top), 0.5, 1 (bottom): measured down from the top, as text lines run.
constexpr float alignmentFromTop(Alignment a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace sd::ui
