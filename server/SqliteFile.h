#pragma once
// The leaderboard's SQLite file: opening and locking it, the schema, reading every row at
// start, and committing a batch of changes as one durable transaction. WAL mode with
// synchronous=FULL: a commit returns after the log is on disk. A background thread copies
// the log into the database (checkpoint) so commits rarely wait for it.
//
// One writer thread uses it at a time (the store's group-commit thread).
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
    struct Row {
        std::int64_t id = 0;
        std::string_view name;
        std::string_view tokenHash;  // raw bytes
        std::int64_t score = 0;
        std::int64_t seq = 0;
    };
    struct Change {
        std::uint32_t id = 0;
        bool isNew = false;                    // insert (registration) or update (new best)
        std::string_view name;                 // for inserts
        const TokenHash* tokenHash = nullptr;  // for inserts
        std::int32_t score = 0;
        std::uint64_t seq = 0;
    };

    /// Opens or creates the file, takes its lock and makes the schema. Throws
    /// std::runtime_error naming the file.
    explicit SqliteFile(std::string path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    /// Every row in id order.
    void forEachRow(const std::function<void(const Row&)>& fn);
    /// Writes the changes in one transaction and waits until it is durable. Throws
    /// std::runtime_error (and rolls back) when it cannot.
    void commit(const std::vector<Change>& changes);
    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(std::string_view what, sqlite3* db = nullptr) const;
    void exec(const char* sql);
    void checkpointLoop();
    static int onWalCommit(void* self, sqlite3* db, const char* dbName, int frames);

    std::string path_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3* checkpointDb_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    int walFrames_ = 0;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace sd::board
