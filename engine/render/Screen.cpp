/*
 * Keeps one process-wide screen size and mode in plain variables that the static accessors read.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace sd {
namespace {
int screenW = 1280;
int screenH = 720;
bool screenFull = false;
}  // namespace

int Screen::width() {
    return screenW;
}
int Screen::height() {
    return screenH;
}
bool Screen::fullScreen() {
    return screenFull;
}
void Screen::setSize(int width, int height) {
    // At least 1 each way: setSize(0, 0) stores 1 x 1.
    screenW = std::max(1, width);
    screenH = std::max(1, height);
}
void Screen::setFullScreen(bool fullScreen) {
    screenFull = fullScreen;
}
void Screen::reset() {
    screenW = 1280;
    screenH = 720;
    screenFull = false;
}

}  // namespace sd
