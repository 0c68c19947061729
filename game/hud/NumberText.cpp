#include "game/hud/NumberText.h"

#include <charconv>
#include <cmath>

#include "engine/core/CharConv.h"

namespace {

template <class T>
std::string shortestOf(T v) {
    if (v == 0) return "0";  // also for -0: the readout never shows "-0"
    char buf[64];
    auto r = sd::chars::toChars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc{}) r = sd::chars::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string NumberText::shortest(float v) {
    return shortestOf(v);
}

std::string NumberText::oneDecimal(float v) {
    // Rounded in double, as the value is shown: x.x5 written exactly as a float rounds to even.
    const double r = std::nearbyint(static_cast<double>(v) * 10.0) / 10.0;
    return shortestOf(static_cast<float>(r));
}
