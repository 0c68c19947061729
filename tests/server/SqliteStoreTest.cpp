// The SQLite store in process: concurrent writes grouped into commits, superseded rows
// compacted away while idle, and the same board after reopening the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Processes.h"
#include "server/SqliteBoardStore.h"

using namespace sd::board;
using namespace sd::board::test;

namespace {

std::int64_t countRows(const std::string& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

std::vector<std::string> topNames(BoardStore& store) {
    std::vector<std::string> names;
    for (const auto& row : store.top(100).rows)
        names.push_back(row.name + "=" + std::to_string(row.score));
    return names;
}

}  // namespace

TEST(SqliteStore, ConcurrentWritesCompactAndReopenToTheSameBoard) {
    TempDir dir;
    SqliteBoardStore::Options options{dir.file("board.db")};
    options.compactFrom = 1;  // compact whenever idle, so the end state is exact
    options.compactSlice = 64;
    const int kPilots = 20, kThreads = 5, kRounds = 40;
    std::vector<Token> tokens(kPilots, Token::generate());
    std::vector<std::string> top;
    {
        SqliteBoardStore store(options);
        // Everyone at once: exactly one registration of a name wins, and of names that fold
        // to one key (the losers meet the winner in its batch, or while it waits for the disk).
        for (bool sameName : {true, false}) {
            std::atomic<int> won{0};
            std::vector<std::thread> racers;
            for (int t = 0; t < 8; ++t)
                racers.emplace_back([&, t] {
                    std::string name = sameName ? "同名" : "形" + std::to_string(t);
                    if (store.registerName(name, sameName ? "同名" : "形", tokens[0].hash())
                            .outcome == Outcome::Ok)
                        ++won;
                });
            for (auto& r : racers) r.join();
            EXPECT_EQ(won.load(), 1) << (sameName ? "one name" : "one folded key");
        }

        for (int i = 0; i < kPilots; ++i) {
            tokens[i] = Token::generate();
            ASSERT_EQ(store
                          .registerName("p" + std::to_string(i), "p" + std::to_string(i),
                                        tokens[i].hash())
                          .outcome,
                      Outcome::Ok);
        }
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&, t] {
                for (int round = 1; round <= kRounds; ++round)
                    for (int i = t; i < kPilots; i += kThreads) {
                        TokenHash h = tokens[i].hash();
                        // Every pilot ends on a score shared with three others: ties by time.
                        EXPECT_EQ(
                            store.submitScore("p" + std::to_string(i), round * (1 + i % 5), &h),
                            Outcome::Ok);
                    }
            });
        for (auto& w : writers) w.join();
        EXPECT_EQ(store.submitScore("p1", 1, nullptr), Outcome::Ok);  // not better: no row

        // Idle now: the superseded rows go, one live row per pilot stays.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (countRows(options.path, "bests") != kPilots &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(countRows(options.path, "bests"), kPilots);
        top = topNames(store);
        ASSERT_EQ(top.size(), static_cast<std::size_t>(kPilots + 2));
        EXPECT_EQ(top[0].substr(top[0].find('=')), "=200");
        EXPECT_EQ(store.standing("同名")->place, static_cast<std::uint64_t>(kPilots));
    }
    SqliteBoardStore reopened(options);
    EXPECT_EQ(topNames(reopened), top);
    EXPECT_EQ(reopened.registerName("p3", "p3", tokens[3].hash()).outcome, Outcome::NameTaken);
    Registration next = reopened.registerName("new", "new", tokens[3].hash());
    EXPECT_EQ(next.id, static_cast<std::uint64_t>(kPilots + 3));
}
