// Durability under load: many writers upload rising scores, then the server is killed
// (SIGKILL, and for Redis the Redis process too) or stopped (SIGTERM) in the middle. After
// a restart every acknowledged score is there, nothing beyond what was sent, and every
// place equals the order rebuilt from scratch out of the stored data.
#include <hiredis.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "BoardFixture.h"

using namespace sd::board::test;

namespace {

constexpr int kNames = 48;
constexpr int kWriters = 6;

struct Pilot {
    std::string name, token;
    std::int64_t sent = 0;   // highest score sent (acknowledged or not)
    std::int64_t acked = 0;  // highest score acknowledged
};

class Crash : public BoardFixture {
protected:
    // Best first, the earlier best first: (-score, seq, name) straight from the store.
    std::vector<std::string> orderFromStore() {
        std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> rows;
        if (GetParam() == Backend::Sqlite) {
            sqlite3* db = nullptr;
            EXPECT_EQ(
                sqlite3_open_v2(dir_.file("board.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            // A player's best is its last row in `bests`, or 0 from its registration.
            sqlite3_prepare_v2(
                db,
                "SELECT p.name, COALESCE(b.score, 0), COALESCE(b.seq, p.seq) FROM players p "
                "LEFT JOIN bests b ON b.seq = (SELECT MAX(seq) FROM bests WHERE id = p.id)",
                -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                rows.emplace_back(-sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                                  reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            sqlite3_close(db);
        } else {
            redisContext* c = redisConnect("127.0.0.1", redis_->port());
            auto* r = static_cast<redisReply*>(redisCommand(c, "HGETALL sectordrift:names"));
            for (std::size_t i = 0; r && i + 1 < r->elements; i += 2) {
                std::istringstream rec(std::string(r->element[i + 1]->str, r->element[i + 1]->len));
                std::int64_t id, score, seq;
                rec >> id >> score >> seq;
                rows.emplace_back(-score, seq, std::string(r->element[i]->str, r->element[i]->len));
            }
            if (r) freeReplyObject(r);
            redisFree(c);
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (auto& row : rows) names.push_back(std::get<2>(row));
        return names;
    }

    // Uploads rising scores from several connections until `enough` were acknowledged,
    // then runs `interrupt` while the writers are still going.
    void writeThenInterrupt(std::vector<Pilot>& pilots, int enough,
                            const std::function<void()>& interrupt) {
        std::atomic<int> acks{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&, w] {
                auto client = board_->client();
                client->set_keep_alive(true);
                for (int i = w; !stop; i += kWriters) {
                    Pilot& p = pilots[static_cast<std::size_t>(i % kNames)];
                    std::int64_t score = ++p.sent;
                    std::string body = formBody(
                        {{"name", p.name}, {"score", std::to_string(score)}, {"token", p.token}});
                    Answer a = request(*client, "POST", "/morvu/updateScoreByName", body);
                    if (a.status == 0) break;  // the server is gone
                    if (a.code() == 0) {
                        p.acked = score;
                        ++acks;
                    } else {
                        ADD_FAILURE() << "upload refused: " << a.body.dump();
                    }
                }
            });
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acks < enough && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        interrupt();
        stop = true;
        for (auto& t : writers) t.join();
        EXPECT_GE(acks.load(), enough);
    }

    void expectEverythingThere(const std::vector<Pilot>& pilots) {
        std::vector<std::string> order = orderFromStore();
        ASSERT_EQ(order.size(), static_cast<std::size_t>(kNames));
        for (const Pilot& p : pilots) {
            Answer mine = get("/morvu/getscore", {{"name", p.name}});
            ASSERT_EQ(mine.code(), 0) << p.name;
            std::int64_t score = mine.body["data"]["score"].get<std::int64_t>();
            EXPECT_GE(score, p.acked) << p.name << ": an acknowledged score was lost";
            EXPECT_LE(score, p.sent) << p.name;
            auto expected = std::find(order.begin(), order.end(), p.name) - order.begin();
            EXPECT_EQ(mine.body["data"]["ranking"], expected) << p.name;
            EXPECT_EQ(get("/morvu/getRankingByName", {{"name", p.name}}).body["data"], expected)
                << p.name;
        }
        Answer list = get("/morvu/ranklist", {{"limit", "100"}});
        ASSERT_EQ(list.body["data"].size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(list.body["data"][i]["name"], order[i]) << i;
    }
};

TEST_P(Crash, AcknowledgedScoresSurviveKillAndStopUnderLoad) {
    startBoard();
    std::vector<Pilot> pilots(kNames);
    for (int i = 0; i < kNames; ++i) {
        pilots[i].name = "pilot " + std::to_string(i);
        pilots[i].token = registerName(pilots[i].name);
    }

    // SQLite both ways: synchronous=NORMAL leaves the log to the operating system, which a
    // killed server does not take down with it.
    std::vector<std::vector<std::string>> syncs = {{}};
    if (GetParam() == Backend::Sqlite)
        syncs = {{"--sqlite-sync", "full"}, {"--sqlite-sync", "normal"}};
    for (const auto& sync : syncs) {
        SCOPED_TRACE(sync.empty() ? "redis" : sync[1]);
        startBoard(sync);
        writeThenInterrupt(pilots, 1000, [&] {
            board_->kill();
            if (redis_) redis_->kill();
        });
        if (redis_) redis_->restart();
        startBoard(sync);
        expectEverythingThere(pilots);
    }

    // The graceful way: requests in flight finish, and the server exits cleanly.
    bool clean = false;
    writeThenInterrupt(pilots, 1000, [&] { clean = board_->stop(); });
    EXPECT_TRUE(clean);
    startBoard();
    expectEverythingThere(pilots);
}

INSTANTIATE_TEST_SUITE_P(Stores, Crash, ::testing::Values(Backend::Sqlite, Backend::Redis),
                         backendName);

}  // namespace
