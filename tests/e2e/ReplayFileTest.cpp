// `--record`, `--replay` and `--summary` of the game executable, across processes: a bot's run
// recorded headless and one recorded in a window (on SDL's offscreen video driver, the real-time
// loop) play back headless to the same hashes; a file whose input was changed, one whose hash
// was changed, one from another build and a broken one are each refused or reported clearly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"
#include "tests/e2e/RunExe.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using sd::test::Result;

namespace {

Result game(const std::vector<std::string>& args, const fs::path& dir) {
    return sd::test::runExe(SD_GAME_EXE, args, dir, {"SDL_AUDIODRIVER=dummy"});
}

using sd::test::linesOf;
using sd::test::writeLines;

class ReplayFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A pilot past the tutorial, so a run starts fighting at once.
        sd::DataFolder::setPath(profile());
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.oneEndHelp = true;
        SaveSystem::Instance().Save_Game_Data(g);
        sd::DataFolder::setPath({});
    }
    fs::path profile() const { return dir.path() / "profile"; }
    std::map<std::string, std::string> profileFiles() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(profile()))
            if (e.is_regular_file()) out[e.path().filename().string()] = sd::test::slurp(e.path());
        return out;
    }

    /// A bot's run of `seconds` recorded into `file` (window: on the offscreen driver).
    Result record(const fs::path& file, int seconds, bool window = false) {
        std::vector<std::string> args{"--scene", "SampleScene", "--bot", "--seed", "4242",
                                      "--seconds", std::to_string(seconds), "--data-dir",
                                      profile().string(), "--record", file.string()};
        if (!window) args.insert(args.begin(), "--headless");
        if (window)
            return sd::test::runExe(SD_GAME_EXE, args, dir.path(),
                                    {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen"});
        return game(args, dir.path());
    }
    Result replay(const fs::path& file) {
        return game({"--headless", "--replay", file.string()}, dir.path());
    }

    sd::test::TempDir dir;
};

TEST_F(ReplayFileTest, ABotRunRecordedHeadlessOrInAWindowReplaysIdentically) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "recorded in a window" : "recorded headless");
        const fs::path file = dir.path() / (window ? "window.replay" : "headless.replay");
        const fs::path summary = dir.path() / "summary.json";
        Result rec = record(file, window ? 12 : 60, window);
        if (window && rec.exitCode != 0 && rec.err.find("video") != std::string::npos)
            GTEST_SKIP() << rec.err;
        ASSERT_EQ(rec.exitCode, 0) << rec.err;
        const auto lines = linesOf(file);
        ASSERT_GT(lines.size(), 10u);
        const sd::Json header = sd::Json::parse(lines.front());
        EXPECT_EQ(header.at("seed").asString(), "4242");
        EXPECT_TRUE(header.at("bot").asBool());
        EXPECT_TRUE(header.at("saves").contains("SaveData_GameData.dat"));
        EXPECT_NE(lines.back().find("\"end\":" + std::to_string((window ? 12 : 60) * 60)),
                  std::string::npos)
            << lines.back();

        const auto before = profileFiles();
        Result r = game({"--headless", "--replay", file.string(), "--summary", summary.string()},
                        dir.path());
        // The replay played from a copy: the player's profile is as it was.
        EXPECT_EQ(profileFiles(), before);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("is identical to the recording"), std::string::npos) << r.out << r.err;
        // The replay played the fight (its summary counts what the recorded input did).
        const sd::Json s = sd::Json::parse(sd::test::slurp(summary));
        EXPECT_GE(s.at("sectorsReached").asInt(), 1);
        if (!window) {
            EXPECT_GT(s.at("kills").asInt(), 3);
        }
    }
}

TEST_F(ReplayFileTest, AChangedFileIsReportedWhereItParts) {
    const fs::path file = dir.path() / "run.replay";
    ASSERT_EQ(record(file, 20).exitCode, 0);
    const auto lines = linesOf(file);
    auto firstWith = [&](const std::string& what) {
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].find(what) != std::string::npos) return i;
        return std::size_t{0};
    };
    const std::size_t stick = firstWith("\"stick\"");
    const std::size_t hash = firstWith("\"f\":300,\"hash\"");
    ASSERT_GT(stick, 0u);
    ASSERT_GT(hash, 0u);

    struct Case {
        const char* name;
        std::size_t line;
        std::string replacement;
        int exitCode;
        std::string message;
    } cases[] = {
        // Another stick push: the ship flies elsewhere, the next hash says so.
        {"input changed", stick, "", 3, "differs from the recording at second "},
        {"hash changed", hash, R"({"f":300,"hash":"0123456789abcdef"})", 3,
         "differs from the recording at second 5 (frame 300): the recorded state hash is "
         "0123456789abcdef"},
        {"another build", 0, "", 4, "was recorded by another build of the game, 00000000deadbeef"},
        {"a broken line", hash, R"({"f":300,"in":[{"t":"warp"}]})", 2,
         "line " + std::to_string(hash + 1) + ": t: unknown input \"warp\""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto changed = lines;
        if (std::string(c.name) == "input changed") {
            sd::Json j = sd::Json::parse(lines[c.line]);
            sd::Json& e = j["in"][std::size_t{0}];
            e.set("x", -e.at("x").asDouble());
            e.set("y", -e.at("y").asDouble());
            changed[c.line] = j.dump();
        } else if (std::string(c.name) == "another build") {
            sd::Json h = sd::Json::parse(lines[0]);
            h.set("build", "00000000deadbeef");
            changed[0] = h.dump();
        } else {
            changed[c.line] = c.replacement;
        }
        const fs::path bad = dir.path() / "changed.replay";
        writeLines(bad, changed);
        Result r = replay(bad);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ReplayFileTest, ACutOffRecordingPlaysToWhereItEnds) {
    const fs::path file = dir.path() / "run.replay";
    ASSERT_EQ(record(file, 10).exitCode, 0);
    auto lines = linesOf(file);
    lines.resize(lines.size() / 2);  // a crash mid-recording
    writeLines(file, lines);
    Result r = replay(file);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("where the recording was cut off"), std::string::npos) << r.out << r.err;
}

}  // namespace
