#pragma once
// The leaderboard's SQLite file. Everything is written by appending, so that a commit of
// many writes touches a few pages at the end of the file instead of one page per player:
//   players(id, name, token_hash, seq)  one row per registration (best 0 reached at `seq`)
//   bests(seq, id, score)               one row per new best; a player's last row counts
// Superseded rows in `bests` are deleted later, a slice at a time (compaction), so the file
// stays the size of the board.
//
// WAL mode with synchronous=NORMAL: a commit returns once the log is written to the
// operating system, which survives the server being killed (kill -9); checkpoints still sync
// the log before copying it and the database after. syncLog() then makes every commit
// written so far durable on disk (Sync::Disk: it survives a power cut), from another thread
// while the writer goes on with the next commit; with Sync::Process it does nothing, and a
// power cut or a crash of the machine may lose the commits since the last checkpoint (the
// database itself stays whole). A background thread copies the log into the database
// (checkpoint) now and then. One writer thread commits at a time (the store's group-commit
// thread); one other thread may call syncLog() meanwhile.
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
    /// Writes the changes, and deletes the given superseded bests, in one transaction, into
    /// the log (not yet synced: see syncLog). Throws std::runtime_error (after rolling back)
    /// when it cannot.
    void commit(const std::vector<Change>& changes,
                const std::vector<std::int64_t>& deadBests = {});
    /// Waits until every commit returned before the call is on disk (Sync::Disk; nothing to
    /// do for Sync::Process). Throws std::runtime_error when the disk refuses.
    void syncLog();
    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(std::string_view what, sqlite3* db = nullptr) const;
    void exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    void checkpointLoop();
    static int onWalCommit(void* self, sqlite3* db, const char* dbName, int frames);

    std::string path_;
    Sync sync_;
    int lockFd_ = -1;
    int logFd_ = -1;  // the log, for syncLog (the syncing thread's own descriptor)
    bool logDirSynced_ = false;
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
