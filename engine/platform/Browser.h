#pragma once
// Opens an address in the system browser (the players' chat-group link). Runs `xdg-open URL`
// directly (posix_spawnp with an argument vector, never a shell), and only for http:// and
// https:// addresses without spaces or control characters, so a setting cannot start anything
// else. The call returns at once; the browser comes up on its own. In the browser build the
// address opens in a new tab instead (detail/SystemLauncher.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace sd {

class Browser {
public:
    using Launcher = std::function<Status(const std::vector<std::string>& argv)>;

    static Status open(const std::string& url);
    /// True for an http:// or https:// address with a host and no spaces or control bytes.
    static bool isOpenable(std::string_view url);
    /// Replaces how the program is started (tests, other platforms); an empty one restores
    /// the default (posix_spawnp).
    static void setLauncher(Launcher launcher);
};

}  // namespace sd
