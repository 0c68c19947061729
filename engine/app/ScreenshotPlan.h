#pragma once
// Turns the command line's screenshot flags into requests: the i-th --screenshot pairs with
// the i-th --at. When there are more times than paths, the last path is used for the rest;
// a path used for several shots gets its number (1-based) in place of "{n}", or appended
// before the extension ("shot.png" -> "shot-2.png"). "{n}" in any path becomes its number.
// A path without a time is shot at the last frame of the run.
#include <string>
#include <vector>

#include "engine/app/Application.h"

namespace sd {

class ScreenshotPlan {
public:
    /// Throws std::invalid_argument when times are given without any path, or a time is
    /// negative.
    static std::vector<ScreenshotRequest> pair(const std::vector<std::string>& paths,
                                               const std::vector<double>& times);
};

}  // namespace sd
