/*
 * Checks an address and passes it, as one element of an argument list, to the installed launcher
 * or else to the system one. The launcher is shared between threads under a mutex.
 */
#include "engine/platform/Browser.h"

#include <cctype>
#include <mutex>

#include "engine/platform/detail/SystemLauncher.h"

namespace sd {

namespace {

std::mutex& launcherMutex() {
    static std::mutex m;
    return m;
}
Browser::Launcher& launcher() {
    static Browser::Launcher l;
    return l;
}

}  // namespace

bool Browser::isOpenable(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t hostStart = 0;
    if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' ||
        url[hostStart] == '#')
        return false;
    // Unsigned bytes keep UTF-8 characters above 0x7F from turning negative and being refused as
    // control bytes.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

Status Browser::open(const std::string& url) {
    if (!isOpenable(url))
        return Status::failure("refused to open \"" + url +
                               "\": only http:// and https:// addresses");
    // The launcher is copied under the lock and called after it is released, so it may itself call
    // setLauncher() without a deadlock.
    Launcher l;
    {
        std::lock_guard lock(launcherMutex());
        l = launcher();
    }
    std::vector<std::string> argv = {"xdg-open", url};
    return l ? l(argv) : detail::launchSystemBrowser(argv);
}

void Browser::setLauncher(Launcher l) {
    std::lock_guard lock(launcherMutex());
    launcher() = std::move(l);
}

}  // namespace sd
