#include "engine/platform/JsonCodec.h"

#include <charconv>
#include <cmath>

namespace sd::detail {

double jsonDoubleFromFloat(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    // The shortest text that reads back as this float, read as a double: 0.1f -> 0.1, so the
    // written number is the one a person typed, not 0.10000000149011612.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    double d = 0.0;
    std::from_chars(buf, end, d);
    return d;
}

}  // namespace sd::detail
