// Pilot names through the real server: look-alikes are one pilot, names are kept in NFC
// and found in any form, hidden characters are refused, and names stored before these
// rules keep working (look-ups, uploads, and blocking their look-alikes).
#include <hiredis.h>
#include <sqlite3.h>

#include "BoardFixture.h"
#include "server/Token.h"

using namespace sd::board;
using namespace sd::board::test;

namespace {

class Names : public BoardFixture {};

// Answer code 1001 means the name is taken, 1002 that it is not allowed, and 0 that the call went
// through.
TEST_P(Names, LookAlikesAreOnePilotAndTheNfcFormIsKept) {
    startBoard();
    registerName("Alice");
    // Upper and lower case, full-width letters and the very same spelling all have to meet the one
    // pilot already there.
    for (const char* same : {"alice", "ALICE", "Ａｌｉｃｅ", "ａｌｉｃｅ", "Alice"}) {
        Answer a = post("/morvu/setname", {{"name", same}});
        EXPECT_EQ(a.code(), 1001) << same;
    }
    // Typed decomposed, stored composed; either form finds it, and its look-alikes are taken.
    std::string token = registerName("Zoe\u0308");
    EXPECT_EQ(post("/morvu/setname", {{"name", "Zo\u00EB"}}).code(), 1001);
    EXPECT_EQ(post("/morvu/setname", {{"name", "ZOË"}}).code(), 1001);
    EXPECT_EQ(get("/morvu/getscore", {{"name", "Zo\u00EB"}}).body["data"]["name"], "Zo\u00EB");
    EXPECT_EQ(get("/morvu/getscore", {{"name", "Zoe\u0308"}}).body["data"]["name"], "Zo\u00EB");
    EXPECT_EQ(upload("Zoe\u0308", 40, token).code(), 0);
    // Ranks count from 0. The upload of 40 puts this pilot ahead of Alice, who has no score.
    EXPECT_EQ(get("/morvu/getRankingByName", {{"name", "Zoe\u0308"}}).body["data"], 0);

    struct Case {
        const char* name;
        const char* msg;
    } refused[] = {
        {"Alice\u200B", "名字含有无法使用的字符"},
        {"\uFEFFAlice", "名字含有无法使用的字符"},
        {"Al\u202Eice", "名字含有无法使用的字符"},
        {"Al\u2028ice", "名字含有无法使用的字符"},
        {"\u200D", "名字含有无法使用的字符"},
        {"\u3164", "名字含有无法使用的字符"},
        {"\u2800", "名字含有无法使用的字符"},
        {"Alice\u2002", "名字不能只有空格，首尾也不能是空格"},
        {"\u0301", "名字里至少要有一个看得见的字"},
    };
    // The message is checked too, because the code is 1002 for each of them: a hidden character,
    // an outer space such as U+2002, and a lone combining mark are told apart by text alone.
    for (const auto& c : refused) {
        Answer a = post("/morvu/setname", {{"name", c.name}});
        EXPECT_EQ(a.code(), 1002) << c.name;
        EXPECT_EQ(a.body["msg"], c.msg) << c.name;
    }
    // Two rows show that no refused or taken name left an entry behind. Alice registered first but
    // comes second, since she has uploaded nothing.
    Answer list = get("/morvu/ranklist");
    ASSERT_EQ(list.body["data"].size(), 2u);
    EXPECT_EQ(list.body["data"][0]["name"], "Zo\u00EB");
    EXPECT_EQ(list.body["data"][1]["name"], "Alice");
}

// Names from a board filled before names were normalised and compared folded: two
// look-alikes, a name with a zero-width space and a decomposed one.
struct OldPilot {
    std::string name;
    std::string token;
};
// The position in this list gives the stored numbers: entry i gets id and seq i + 1. Each token
// differs in its first digit, so one pilot's token does not fit another.
const std::vector<OldPilot> kOldPilots = {
    {"Alice", "0123456789abcdef0123456789abcdef"},
    {"alice", "1123456789abcdef0123456789abcdef"},
    {"Bo\u200Bb", "2123456789abcdef0123456789abcdef"},
    {"Zoe\u0308", "3123456789abcdef0123456789abcdef"},
};

// The stores keep the hash and not the token. It is returned as raw bytes that may include zeros,
// so callers must pass its size along. The token has to be valid hex, as the result of fromHex is
// used unchecked.
std::string hashOf(const std::string& token) {
    TokenHash h = Token::fromHex(token)->hash();
    return std::string(reinterpret_cast<const char*>(h.data()), h.size());
}

TEST_P(Names, NamesStoredUnderTheOldRulesKeepWorking) {
    // The old data is written before startBoard(), so the server meets it when it opens the store.
    if (GetParam() == Backend::Sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir_.file("board.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                               "token_hash BLOB NOT NULL, seq INTEGER NOT NULL);"
                               "CREATE TABLE bests (seq INTEGER PRIMARY KEY, id INTEGER NOT NULL, "
                               "score INTEGER NOT NULL);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // ?1 stands twice, so one bound number fills both id and seq. The table bests stays empty:
        // nobody has a score yet.
        sqlite3_prepare_v2(db, "INSERT INTO players VALUES (?1, ?2, ?3, ?1)", -1, &st, nullptr);
        for (std::size_t i = 0; i < kOldPilots.size(); ++i) {
            std::string hash = hashOf(kOldPilots[i].token);
            sqlite3_bind_int(st, 1, static_cast<int>(i + 1));
            sqlite3_bind_text(st, 2, kOldPilots[i].name.data(),
                              static_cast<int>(kOldPilots[i].name.size()), SQLITE_TRANSIENT);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which lets `hash` go at the end of
            // each turn.
            sqlite3_bind_blob(st, 3, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    } else {
        // The Redis layout as the older server left it: no folded names yet.
        timeval tv{2, 0};
        redisContext* c = redisConnectWithTimeout("127.0.0.1", redis_->port(), tv);
        ASSERT_TRUE(c && !c->err);
        for (std::size_t i = 0; i < kOldPilots.size(); ++i) {
            const std::string& name = kOldPilots[i].name;
            std::string rec = std::to_string(i + 1) + " 0 " + std::to_string(i + 1);
            std::string hash = hashOf(kOldPilots[i].token);
            char seq[17];
            // Sixteen hex digits and the closing zero fill the 17 bytes. Redis orders members of
            // equal score by their bytes, and the padding makes that the order of the numbers: the
            // first member is 0000000000000001Alice.
            std::snprintf(seq, sizeof seq, "%016zx", i + 1);
            std::string member = seq + name;
            // %b takes a pointer and a length, so names and hashes go in byte for byte, whatever
            // they contain.
            freeReplyObject(redisCommand(c, "HSET sectordrift:names %b %b", name.data(),
                                         name.size(), rec.data(), rec.size()));
            freeReplyObject(redisCommand(c, "HSET sectordrift:tokens %b %b", name.data(),
                                         name.size(), hash.data(), hash.size()));
            freeReplyObject(redisCommand(c, "ZADD sectordrift:rank 0 %b", member.data(),
                                         member.size()));
        }
        // Both counters stand at the highest number the four pilots use.
        freeReplyObject(redisCommand(c, "SET sectordrift:next_id 4"));
        freeReplyObject(redisCommand(c, "SET sectordrift:next_seq 4"));
        redisFree(c);
    }
    startBoard();
    int score = 10;
    // Each name must come back exactly as it was stored, the decomposed one included, and each old
    // token must still be accepted. The uploads are 11, 12, 13 and 14 in list order.
    for (const auto& p : kOldPilots) {
        EXPECT_EQ(get("/morvu/getscore", {{"name", p.name}}).body["data"]["name"], p.name)
            << p.name;
        EXPECT_EQ(upload(p.name, ++score, p.token).code(), 0) << p.name;
    }
    // 12 is the second upload. Had "alice" been folded onto "Alice", the two would share one entry
    // instead of keeping 11 and 12 apart.
    EXPECT_EQ(get("/morvu/getscore", {{"name", "alice"}}).body["data"]["score"], 12);
    // Their look-alikes are taken (the zero-width space folds away), new names still come in.
    for (const char* same : {"ALICE", "Zo\u00EB", "Bob"})
        EXPECT_EQ(post("/morvu/setname", {{"name", same}}).code(), 1001) << same;
    EXPECT_EQ(post("/morvu/setname", {{"name", "Carol"}}).code(), 0);
    // The four old pilots and Carol; the three refused look-alikes added nothing.
    EXPECT_EQ(get("/morvu/ranklist").body["data"].size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Stores, Names, ::testing::Values(Backend::Sqlite, Backend::Redis),
                         backendName);

}  // namespace
