// Browser: the address (already checked by Browser::isOpenable) opens in a new tab, without
// handing the game's page to it (noopener). A pop-up blocker may refuse when the call does not
// follow a tap; that is reported as a failure.
#include <emscripten.h>

#include "engine/platform/detail/SystemLauncher.h"

namespace sd::detail {

namespace {
// clang-format off
EM_JS(int, sd_open_window, (const char* url), {
    // With noopener the browser returns null even when the tab opened; only a thrown error
    // tells a refusal.
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
}  // namespace

Status launchSystemBrowser(const std::vector<std::string>& argv) {
    if (argv.size() < 2) return Status::failure("no address to open");
    if (!sd_open_window(argv[1].c_str())) return Status::failure("the browser refused to open " + argv[1]);
    return Status::success();
}

}  // namespace sd::detail
