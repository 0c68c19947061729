/*
 * Turns the latest frame's duration into a rate and writes it to the text each frame, unsmoothed.
 */
#include "game/extras/FPSshow.h"

#include <charconv>

#include "engine/core/CharConv.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

std::string FPSshow::line(float fps) {
    char buf[32];
    const auto r = sd::chars::toChars(buf, buf + sizeof buf, fps);  // shortest round-trip form
    return "FPS: " + std::string(buf, r.ptr);
}

void FPSshow::update() {
    if (!fpsText) return;
    double t = frameTime ? frameTime() : sd::Time::presentedFrameSeconds();
    // Written as !(t > 0) so that NaN is turned away along with zero and negatives.
    if (!(t > 0)) t = sd::Time::unscaledDeltaTime();  // nothing presented: the simulated frame
    if (!(t > 0)) return;
    fpsText->setText(line(static_cast<float>(1.0 / t)));
}
