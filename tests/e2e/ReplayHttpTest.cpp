// A fresh pilot's session recorded through the tutorial's name prompt, with the name
// registration and the home screen's leaderboard reads answered by the real sectordrift-board
// on a loopback port, or refused because nothing listens there: the replay runs offline (the
// board is gone by then) and gets the recorded answers at the recorded frames, every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Processes.h"
#include "engine/platform/Json.h"
#include "tests/e2e/RunExe.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using sd::test::Result;

namespace {

using sd::test::linesOf;
using sd::test::writeLines;

Result game(const std::vector<std::string>& args, const fs::path& dir, const std::string& board) {
    return sd::test::runExe(SD_GAME_EXE, args, dir, {"SDL_AUDIODRIVER=dummy", "SD_BOARD_URL=" + board});
}

TEST(ReplayHttpTest, TheNamePromptWithABoardOrWithoutReplaysIdentically) {
    struct Case {
        const char* name;
        bool board;
        int status;  // of the registration's recorded answer
    } cases[] = {
        {"a board on loopback", true, 200},
        {"no board: the connection is refused", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sd::test::TempDir dir;
        const fs::path file = dir.path() / "tutorial.replay";
        // Headless, the answer reaches the game a fixed number of frames after the request
        // (for this seed about 12 s in), whenever the board sends it, so 20 s have it on
        // record. Should the tutorial's pace change and push it past the end, record again,
        // longer, until it is on record.
        std::unique_ptr<sd::board::test::TempDir> boardDir;
        std::unique_ptr<sd::board::test::BoardProcess> board;
        std::string url;
        std::vector<std::string> lines;
        std::size_t setname = 0;
        for (const char* seconds : {"20", "60", "180"}) {
            board.reset();
            boardDir = std::make_unique<sd::board::test::TempDir>();
            if (c.board) {
                board = std::make_unique<sd::board::test::BoardProcess>(
                    *boardDir, std::vector<std::string>{"--write-rate", "0", "--read-rate", "0",
                                                       "--access-log", "off"});
                url = "http://127.0.0.1:" + std::to_string(board->port());
            } else {
                url = "http://127.0.0.1:" + std::to_string(sd::board::test::freePort());
            }
            // A fresh profile: the bot plays the tutorial and answers its name prompt.
            fs::remove_all(dir.path() / "profile");
            Result rec = game({"--headless", "--bot", "--seed", "5", "--seconds", seconds,
                               "--data-dir", (dir.path() / "profile").string(), "--record",
                               file.string()},
                              dir.path(), url);
            ASSERT_EQ(rec.exitCode, 0) << rec.err;
            lines = linesOf(file);
            for (std::size_t i = 1; i < lines.size(); ++i)
                if (lines[i].find("\"path\":\"/morvu/setname\"") != std::string::npos) setname = i;
            if (setname > 0) break;
        }
        ASSERT_GT(setname, 0u) << "no registration answer on record";
        const sd::Json answer = sd::Json::parse(lines[setname]);
        EXPECT_EQ(answer.at("method").asString(), "POST");
        EXPECT_EQ(answer.at("status").asInt(), c.status);
        EXPECT_EQ(answer.at("ok").asBool(), c.board);
        if (c.board) {
            // The answer carries the pilot's upload token: on file only enciphered.
            EXPECT_EQ(lines[setname].find("token"), std::string::npos) << lines[setname];
            EXPECT_TRUE(board->stop()) << board->stderrText();
        } else {
            EXPECT_FALSE(answer.at("error").asString().empty());
        }

        // Offline, again and again: the same answers at the same frames.
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE("replay " + std::to_string(run));
            Result r = game({"--headless", "--replay", file.string()}, dir.path(), url);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_NE(r.out.find("is identical to the recording"), std::string::npos)
                << r.out << r.err;
        }

        // An answer on record for another request than the one the game made is a difference.
        auto changed = lines;
        sd::Json moved = answer;
        moved.set("path", "/morvu/getscore");
        changed[setname] = moved.dump();
        const fs::path bad = dir.path() / "changed.replay";
        writeLines(bad, changed);
        Result r = game({"--headless", "--replay", bad.string()}, dir.path(), url);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_NE(r.err.find("is POST /morvu/setname, recorded as POST /morvu/getscore"),
                  std::string::npos)
            << r.err;
    }
}

// Two processes with the same seed and an empty data folder, each with a fresh board on
// loopback or with none, record the same session line for line after the header (which holds
// the wall-clock start): the same input, the same answers at the same frames, the same hash at
// every second, however late or early each board answers in wall time.
TEST(ReplayHttpTest, TwoProcessesWithTheSameSeedRecordTheSameSessionWithABoardOrWithout) {
    for (bool withBoard : {true, false}) {
        SCOPED_TRACE(withBoard ? "a board on loopback" : "no board");
        sd::test::TempDir dir;
        std::vector<std::string> recordings[2];
        for (int i = 0; i < 2; ++i) {
            sd::board::test::TempDir boardDir;
            std::unique_ptr<sd::board::test::BoardProcess> board;
            std::string url = "http://127.0.0.1:" + std::to_string(sd::board::test::freePort());
            if (withBoard) {
                board = std::make_unique<sd::board::test::BoardProcess>(
                    boardDir, std::vector<std::string>{"--write-rate", "0", "--read-rate", "0",
                                                      "--access-log", "off"});
                url = "http://127.0.0.1:" + std::to_string(board->port());
            }
            const fs::path file = dir.path() / ("session" + std::to_string(i) + ".replay");
            // 90 s: the tutorial with its name registration, a run, its score upload, and the
            // home screen's leaderboard reads before and after.
            Result rec = game({"--headless", "--bot", "--seed", "5", "--seconds", "90",
                               "--data-dir", (dir.path() / ("profile" + std::to_string(i))).string(),
                               "--record", file.string()},
                              dir.path(), url);
            ASSERT_EQ(rec.exitCode, 0) << rec.err;
            std::vector<std::string> lines = linesOf(file);
            ASSERT_FALSE(lines.empty());
            lines.erase(lines.begin());  // the header
            for (auto& l : lines) {
                if (l.find("\"http\"") == std::string::npos) continue;
                // Each board issues its own upload token with the registration (enciphered on
                // file): the one part of an answer that differs by design.
                sd::Json answer = sd::Json::parse(l);
                if (answer.at("path").asString() == "/morvu/setname" && answer.at("ok").asBool())
                    answer.set("body", "(the board's token)");
                l = answer.dump();
            }
            recordings[i] = std::move(lines);
        }
        std::vector<std::string> paths;
        long hashes = 0;
        for (const auto& l : recordings[0]) {
            if (l.find("\"hash\"") != std::string::npos) ++hashes;
            if (l.find("\"http\"") == std::string::npos) continue;
            const sd::Json answer = sd::Json::parse(l);
            paths.push_back(answer.at("path").asString());
            EXPECT_EQ(answer.at("ok").asBool(), withBoard) << l;
        }
        EXPECT_GE(hashes, 89);
        // Registered, read, and (with a board) a score uploaded.
        EXPECT_NE(std::find(paths.begin(), paths.end(), "/morvu/setname"), paths.end());
        EXPECT_NE(std::find(paths.begin(), paths.end(), "/morvu/ranklist"), paths.end());
        if (withBoard) {
            EXPECT_NE(std::find(paths.begin(), paths.end(), "/morvu/updateScoreByName"),
                      paths.end());
        }
        ASSERT_EQ(recordings[0].size(), recordings[1].size());
        for (std::size_t i = 0; i < recordings[0].size(); ++i)
            ASSERT_EQ(recordings[0][i], recordings[1][i]) << "line " << i + 2;
    }
}

}  // namespace
