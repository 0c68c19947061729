// The main of every test executable: headless SDL drivers unless the caller chose others,
// and the engine log kept off the console (tests capture it with LogCapture).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef SD_TEST_SOURCE_DIR
    setenv("SD_SOURCE_DIR", SD_TEST_SOURCE_DIR, 0);
    setenv("SD_BINARY_DIR", SD_TEST_BINARY_DIR, 0);
#endif
    if (!std::getenv("SD_TEST_LOG")) sd::Log::setConsoleEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Requests still in flight (a home screen's leaderboard fetch) finish before the statics
    // they use are destroyed, as the game's own main does.
    sd::HttpClient::shutdown();
    return rc;
}
