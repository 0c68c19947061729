// Opening the system browser: only web addresses, and never through a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/Browser.h"

using namespace sd;
namespace fs = std::filesystem;

// Checks which addresses Browser accepts and how it starts the opener. The first test swaps in a
// launcher that records argument lists, so no process starts; the second uses the real launcher
// with a small script placed first on PATH. Both change process-wide state, the launcher or PATH,
// and put it back before they finish.
TEST(Browser, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://qm.qq.com/q/abc?x=1&y=2", true},
        {"HTTP://127.0.0.1:8080/", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.com/ b", false},
        {"https://a.com/\nb", false},
        {"", false},
    };
    std::vector<std::vector<std::string>> launched;
    Browser::setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return Status::success();
    });
    for (const Case& c : cases) {
        EXPECT_EQ(Browser::isOpenable(c.url), c.ok) << c.url;
        EXPECT_EQ(Browser::open(c.url).ok(), c.ok) << c.url;
    }
    // The recording launcher holds a reference to the local list, so it must be removed before
    // this test returns.
    Browser::setLauncher({});
    // Three of the eleven addresses are valid; a refused one must fail before the launcher is
    // called.
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "https://qm.qq.com/q/abc?x=1&y=2"}));
}

TEST(Browser, StartsXdgOpenWithTheAddressAsOneArgument) {
    // A stand-in xdg-open on PATH that records its arguments.
    fs::path dir = fs::temp_directory_path() / ("sd_browser_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // Writes the argument count and then each argument, all ended by a bar. The rename at the
        // end makes args.txt appear only once it is complete, so the wait below cannot read half a
        // file.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '"
               << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string because changing PATH may invalidate the pointer. The old value also
    // stays behind the new directory, since the script itself needs mv.
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    // Shell syntax in the address stays text: no second command runs.
    std::string url =
        "https://example.com/a?b=1;touch${IFS}" + (dir / "pwned").string() + "&c=$(id)";
    Status st = Browser::open(url);
    // Waits up to 2 seconds, as the script may still be running when open returns.
    for (int i = 0; i < 400 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::setenv("PATH", saved.c_str(), 1);
    // Checked only after PATH is restored, because a failed assertion leaves the test at once.
    ASSERT_TRUE(st.ok()) << st.error();
    std::stringstream got;
    got << std::ifstream(out).rdbuf();
    EXPECT_EQ(got.str(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    // No xdg-open anywhere: a failure, not a silent success.
    ::setenv("PATH", dir.string().c_str(), 1);
    fs::remove(dir / "xdg-open");
    Status missing = Browser::open("https://example.com");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(missing.ok());
    fs::remove_all(dir);
}
