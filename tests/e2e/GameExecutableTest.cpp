// Runs `sectordrift` as a user would (no shell) and checks its exit codes, messages and the
// screenshot it writes of the sample scene.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/e2e/RunExe.h"

using namespace sd;
namespace fs = std::filesystem;
using sd::test::Result;
using sd::test::runExe;

namespace {

Result runGame(const std::vector<std::string>& args, const fs::path& dir,
               const std::vector<std::string>& extraEnv = {}) {
    return runExe(SD_GAME_EXE, args, dir, extraEnv);
}

class GameExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name together keep tests that run at the same time from sharing
        // files.
        dir = fs::temp_directory_path() /
              ("sd_e2e_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(GameExecutable, HeadlessScreenshotShowsTheSampleScene) {
    const fs::path shot = dir / "a.png";
    // This runs the samples executable, since the game itself refuses the "sample" scene, as
    // UnknownSceneFailsListingTheRegisteredOnes checks.
    Result r = runExe(SD_SAMPLES_EXE,
        {"--headless", "--scene", "sample", "--seconds", "3", "--screenshot", shot.string(), "--at", "2", "--seed", "7"},
        dir);
    // These are assertions rather than expectations because the pixel checks below need a file
    // that exists and has the expected size.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(fs::exists(shot)) << r.err;
    Image img = Image::loadFile(shot);
    ASSERT_EQ(img.width(), 1280);
    ASSERT_EQ(img.height(), 720);

    // Not blank: the background is the common colour, and plenty differs from it.
    std::map<std::uint32_t, int> counts;
    // Stepping by two in both directions visits a quarter of the pixels: 640 * 360 = 230400
    // samples, the same total that `samples` computes below.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) ++counts[img.rgba(x, y)];
    std::uint32_t background = 0;
    int most = 0;
    // The comma operator puts both assignments under the `if`, so `background` always belongs to
    // the count in `most`.
    for (auto [c, n] : counts)
        if (n > most) most = n, background = c;
    const int samples = (img.width() / 2) * (img.height() / 2);
    EXPECT_EQ(background, 0x070B1AFFu) << "the sample's navy background";
    // With 230400 samples the limit is 218880, so more than 5% of them must differ from the
    // background.
    EXPECT_LT(most, samples * 0.95) << "almost one colour";
    EXPECT_GT(counts.size(), 200u) << "too few colours for sprites and text";

    // The typed line is white text across the top of the view; the sprites are neon cyan.
    int white = 0, cyan = 0;
    // Only this band of 90 rows by 880 columns is searched, so white elsewhere can't stand in for
    // the typed line; 2000 pixels is about 2.5% of its 79200.
    for (int y = 80; y < 170; ++y)
        for (int x = 200; x < 1080; ++x) {
            Color c = img.pixel(x, y);
            if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++white;
        }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color c = img.pixel(x, y);
            // The ceiling on red keeps white text out of the cyan count, since white is just as
            // high in green and blue.
            if (c.b > 0.8f && c.g > 0.7f && c.r < 0.45f) ++cyan;
        }
    EXPECT_GT(white, 2000) << "no typed text visible";
    EXPECT_GT(cyan, 300) << "no cyan sprites visible";
    EXPECT_NE(r.err.find("截图"), std::string::npos);
}

// The real-time window loop on the offscreen video driver (a full renderer, no display).
TEST_F(GameExecutable, WindowLoopRunsAndShootsOnTheOffscreenDriver) {
    const fs::path shot = dir / "w.png";
    // The shot is due at 0.5 s, inside the 1 s run, so the loop is still going when it is taken.
    Result r = runGame(
        {"--seconds", "1", "--window", "640x360", "--screenshot", shot.string(), "--at", "0.5"},
        dir, {"SDL_VIDEODRIVER=offscreen"});
    // Skips only when the run failed and its message mentions video; any other failure goes on to
    // the assertion below.
    if (r.exitCode != 0 && r.err.find("video") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Image img = Image::loadFile(shot);
    ASSERT_EQ(img.width(), 640);
    ASSERT_EQ(img.height(), 360);
    EXPECT_EQ(img.rgba(5, 5), 0x070B1AFFu);
    // Half a second in, a fresh launch shows its logo splash: count what differs from the navy.
    int lit = 0;
    // The comparison adds 1 for each pixel that isn't exactly the navy, so even a faintly blended
    // edge counts as lit.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) lit += img.rgba(x, y) != 0x070B1AFFu;
    EXPECT_GT(lit, 1000);
}

TEST_F(GameExecutable, UnknownSceneFailsListingTheRegisteredOnes) {
    // The non-ASCII name also checks that the argument comes back unchanged in the error text.
    Result r = runGame({"--headless", "--frames", "1", "--scene", "太空"}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("太空"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SampleScene"), std::string::npos) << r.err;
    // The shipped game carries no engine samples; it says where they went.
    Result sample = runGame({"--headless", "--frames", "1", "--scene", "sample"}, dir);
    EXPECT_EQ(sample.exitCode, 2);
    EXPECT_NE(sample.err.find("sectordrift-samples"), std::string::npos) << sample.err;
    EXPECT_NE(runGame({"--help"}, dir).out.find("sectordrift-samples"), std::string::npos);
}

TEST_F(GameExecutable, HelpAndBadFlags) {
    Result help = runGame({"--help"}, dir);
    EXPECT_EQ(help.exitCode, 0);
    // The flag is streamed into the failure message because the loop shares one expectation, which
    // wouldn't otherwise show which flag is missing.
    for (const char* flag :
         {"--headless", "--seconds", "--frames", "--seed", "--data-dir", "--config", "--screenshot",
          "--at", "--window", "--fullscreen", "--scene", "--bot", "--record", "--replay",
          "--summary"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;

    Result window = runGame({"--headless", "--frames", "1", "--window", "wide"}, dir);
    EXPECT_NE(window.exitCode, 0);
    EXPECT_NE(window.err.find("--window"), std::string::npos) << window.err;

    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game starts to read it.
    std::ofstream(dir / "bad.json") << R"({"window": 12})";
    Result config =
        runGame({"--headless", "--frames", "1", "--config", (dir / "bad.json").string()}, dir);
    EXPECT_NE(config.exitCode, 0);
    // The file is valid JSON with a value of the wrong type, so the message has to name both the
    // file and the key.
    EXPECT_NE(config.err.find("bad.json: window"), std::string::npos) << config.err;

    // A time for the shot without a file to write it to is an error, and the message must name the
    // absent flag.
    Result at = runGame({"--headless", "--at", "1"}, dir);
    EXPECT_NE(at.exitCode, 0);
    EXPECT_NE(at.err.find("--screenshot"), std::string::npos) << at.err;
}

}  // namespace
