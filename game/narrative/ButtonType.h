#pragma once
// What a terminal button does: open a page (or a station step), go back to the briefing, or
// start (play from the ship's terminal, the warp from the station's console).
enum class ButtonType {
    Choose = 0,
    Return = 1,
    Start = 2,
};
