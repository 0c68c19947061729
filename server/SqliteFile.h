#pragma once
// The leaderboard's SQLite file. Everything is written by appending, so that a commit of
// many writes touches a few pages at the end of the file instead of one page per player:
//   players(id, name, token_hash, seq)  one row per registration (best 0 reached at `seq`)
//   bests(seq, id, score)               one row per new best; a player's last row counts
// Superseded rows in `bests` are deleted later, a slice at a time (compaction), so the file
// stays the size of the board.
//
// WAL mode. With synchronous=FULL (Sync::Disk) a commit returns after the log is on disk:
// it survives a power cut. With synchronous=NORMAL (Sync::Process) it returns once the log
// is written to the operating system: it survives the server being killed (kill -9), but a
// power cut or a crash of the machine may lose the commits since the last checkpoint (the
// database itself stays whole). A background thread copies the log into the database
// (checkpoint) now and then. One writer thread uses the object at a time (the store's
// group-commit thread).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/Token.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sd::board {

class SqliteFile {
public:
    struct PlayerRow {
        std::int64_t id = 0;
        std::string_view name;
        std::string_view tokenHash;  // raw bytes
        std::int64_t seq = 0;
    };
    struct BestRow {
        std::int64_t seq = 0;
        std::int64_t id = 0;
        std::int64_t score = 0;
    };
    /// One durable change: a registration (name set) or a new best.
    struct Change {
        std::uint32_t id = 0;
        std::uint64_t seq = 0;
        std::int32_t score = 0;
        std::string_view name;                 // registrations only
        const TokenHash* tokenHash = nullptr;  // registrations only
        bool isRegistration() const { return tokenHash != nullptr; }
    };

    enum class Sync { Disk, Process };

    /// Opens or creates the file, takes its lock and makes the schema. Throws
    /// std::runtime_error naming the file.
    explicit SqliteFile(std::string path, Sync sync = Sync::Disk);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    /// Every player in id order, then every best in seq order.
    void forEachPlayer(const std::function<void(const PlayerRow&)>& fn);
    void forEachBest(const std::function<void(const BestRow&)>& fn);
    /// The superseded rows among the next `limit` bests after `cursor` (by seq).
    struct DeadRows {
        std::int64_t next = 0;  // the cursor to go on from; 0 when the end was reached
        std::vector<std::int64_t> seqs;
    };
    DeadRows findDead(std::int64_t cursor, int limit,
                      const std::function<bool(const BestRow&)>& isLive);
    /// Writes the changes, and deletes the given superseded bests, in one transaction, and
    /// waits until it is durable. Throws std::runtime_error (after rolling back) when it cannot.
    void commit(const std::vector<Change>& changes,
                const std::vector<std::int64_t>& deadBests = {});
    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(std::string_view what, sqlite3* db = nullptr) const;
    void exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    void checkpointLoop();
    static int onWalCommit(void* self, sqlite3* db, const char* dbName, int frames);

    std::string path_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3* checkpointDb_ = nullptr;
    sqlite3_stmt* insertPlayer_ = nullptr;
    sqlite3_stmt* insertBest_ = nullptr;
    sqlite3_stmt* scanBests_ = nullptr;
    sqlite3_stmt* deleteBest_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    int walFrames_ = 0;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace sd::board
