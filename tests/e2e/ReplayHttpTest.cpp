// A fresh pilot's session recorded through the tutorial's name prompt, with the name
// registration and the home screen's leaderboard reads answered by the real sectordrift-board
// on a loopback port, or refused because nothing listens there: the replay runs offline (the
// board is gone by then) and gets the recorded answers at the recorded frames, every time.
#include <gtest/gtest.h>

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

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const auto& l : lines) out << l << '\n';
}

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
        // The board answers in wall time while the headless game runs as fast as it can, so on
        // a loaded machine the answer may come after a short recording has ended (the terminal
        // waits for it, the simulation does not). Record again, longer, until it is on record.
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

}  // namespace
