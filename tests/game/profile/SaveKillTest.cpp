// The game killed at random moments while it saves: afterwards every record reads back (no
// damaged file, no fall-back to a backup), no progress goes backwards, and the wallet and the
// module list saved together are always from the same save. SD_KILL_TRIALS sets the number
// of kills (tools/kill_test.sh runs thousands). Each kill comes at a random moment after the
// child has said it finished its first round, so a slow machine still kills it mid-save.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"
#include "tests/game/profile/SaveFolderFixture.h"

namespace {

namespace fs = std::filesystem;

// Forks a child that keeps saving into the test folder, kills it, and then loads the same folder
// as a fresh launch would, once per trial. What each launch reads back goes into a Seen, and the
// one from the trial before is the floor under which coin, score and boxNum may not fall. The
// folder is carried over from trial to trial, so a later kill lands on top of whatever the earlier
// ones left behind.
struct Seen {
    int coin = 0, moduleLevel = 0, score = 0, boxNum = 0;
};

class SaveKillTest : public sd::test::SaveFolderFixture {};

TEST_F(SaveKillTest, KilledWhileSavingNeverLeavesARecordUnreadableOrLost) {
    const char* bin = std::getenv("SD_BINARY_DIR");
    if (!bin) GTEST_SKIP() << "SD_BINARY_DIR not set (run through ctest)";
    const std::string child = std::string(bin) + "/tests/save_kill_child";
    ASSERT_TRUE(fs::exists(child)) << child;
    const char* trialsText = std::getenv("SD_KILL_TRIALS");
    const int trials = trialsText ? std::atoi(trialsText) : 40;

    // The fixed seed repeats the same delays, 0 to 40 ms, on each run, but where in a save the
    // kill lands still depends on scheduling.
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    Seen last;
    int failures = 0, roundsSeen = 0, recovered = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child's standard output becomes the pipe. If exec fails, _exit ends the copy at
        // once, so it cannot run on through the rest of the test.
        if (pid == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::close(ready[0]);
            ::close(ready[1]);
            ::execl(child.c_str(), child.c_str(), dir.str().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The parent has closed its own write end, so a child that dies early wakes the poll with
        // a hang-up instead of holding it for 30 seconds. The POLLIN test tells real output from
        // that hang-up.
        pollfd wait{ready[0], POLLIN, 0};
        const bool started = ::poll(&wait, 1, 30000) == 1 && (wait.revents & POLLIN);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        ::close(ready[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that ended by itself, for example with 127 after a failed exec, was not killed
        // while saving, so the trial would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        ASSERT_TRUE(started) << "trial " << trial << ": the child never finished a first save round";

        // A new launch reads everything back.
        newProcess();
        // Opened before the load, so the messages logged while reading back are caught.
        sd::LogCapture log;
        save.loadProfile();
        auto modules = save.Load_MoudleList_Data();
        if (log.contains("已完成上次中断的保存")) ++recovered;
        // A missing or empty module list counts as level 0, which only agrees with a wallet of 0
        // coins.
        Seen now{PlayerData::Instance().coin, modules && !modules->empty() ? (*modules)[0].lv : 0,
                 CountData::Instance().score, GameData::Instance().boxNum};
        bool bad = false;
        for (const char* name : {SaveSystem::kPlayerDataFile, SaveSystem::kGameDataFile,
                                 SaveSystem::kCountDataFile, SaveSystem::kMoudleListFile,
                                 SaveSystem::kItemListFile}) {
            auto state = save.stateOf(name);
            if (state == SaveFileStore::State::Lost || state == SaveFileStore::State::Restored) {
                ADD_FAILURE() << "trial " << trial << ": " << name << " did not read back";
                bad = true;
            }
        }
        if (log.contains("damaged") || log.contains("损坏")) {
            ADD_FAILURE() << "trial " << trial << ": a damaged file";
            bad = true;
        }
        // Equal numbers stand for one common save: 12 coins beside level 11 would mean two
        // different rounds.
        if (now.coin != now.moduleLevel) {
            ADD_FAILURE() << "trial " << trial << ": wallet " << now.coin << " but modules at level "
                          << now.moduleLevel;
            bad = true;
        }
        if (now.coin < last.coin || now.score < last.score || now.boxNum < last.boxNum) {
            ADD_FAILURE() << "trial " << trial << ": progress went back";
            bad = true;
        }
        // Counted once per trial, however many of the checks above failed.
        if (bad) ++failures;
        // Overwritten rather than added up, because the coin count already runs on across the
        // trials.
        roundsSeen = now.coin;
        last = now;
    }
    std::cout << "kill test: " << trials << " kills, " << failures << " failures, " << roundsSeen
              << " save rounds completed, " << recovered << " interrupted commits completed at start\n";
    RecordProperty("kills", trials);
    RecordProperty("failures", failures);
    EXPECT_GT(roundsSeen, 0) << "the child never completed a save";
}

}  // namespace
