/*
 * Stores players and best scores through SQLite, on one connection for reads and commits and a
 * second one for a background thread that copies the log into the database. Data goes from
 * commit() into the log, syncLog() forces that log to disk, and checkpointing moves it on. The
 * commit hook records the log's length in `walFrames_`, which both the background thread and the
 * writer consult under `checkpointMutex_`. The connections have no SQLite mutex, so calls that use
 * `db_` must not overlap.
 */
#include "server/SqliteFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace sd::board {
namespace {

// The background thread copies the log into the database past this many pages; past the
// second figure the writer finishes the copy itself, so that the log can start over from
// its beginning instead of growing without end under steady load.
constexpr int kCheckpointPages = 4000;
// With 5000 pages in the log a commit just wakes the background thread; with 16001 it also does a
// copy before returning.
constexpr int kWriterCheckpointPages = 16000;

}  // namespace

SqliteFile::SqliteFile(std::string path, Sync sync) : path_(std::move(path)), sync_(sync) {
    std::string lockPath = path_ + ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) fail("无法创建锁文件 " + lockPath);
    // The kernel drops this lock when the descriptor closes or the process dies, so a leftover
    // lock file does not block the next start. LOCK_NB makes a second process fail at once instead
    // of waiting.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        fail("数据库正被另一个排行榜进程使用");
    }

    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) fail("无法打开", db_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL");
    // Commits are synced by syncLog(), off the writer's thread.
    exec("PRAGMA synchronous=NORMAL");
    // Switches off SQLite's own copying inside commits. The pages would otherwise be copied on the
    // writer's thread.
    exec("PRAGMA wal_autocheckpoint=0");
    // In bytes: 64 × 1024 × 1024. It bounds the log file left on disk once the log has been reset,
    // not its growth before that.
    exec("PRAGMA journal_size_limit=67108864");
    exec(
        "CREATE TABLE IF NOT EXISTS players ("
        " id INTEGER PRIMARY KEY, name TEXT NOT NULL, token_hash BLOB NOT NULL,"
        " seq INTEGER NOT NULL)");
    exec(
        "CREATE TABLE IF NOT EXISTS bests ("
        " seq INTEGER PRIMARY KEY, id INTEGER NOT NULL, score INTEGER NOT NULL)");
    {
        // Durability rests on WAL mode: check that the file really is in it.
        sqlite3_stmt* st = prepare("PRAGMA journal_mode");
        // SQLite reports a refused mode change as a result row, not as an error, so exec() cannot
        // notice it. The empty start value makes a missing row fail too.
        std::string mode;
        if (sqlite3_step(st) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (mode != "wal") fail("无法切换到 WAL 模式（journal_mode=" + mode + "）");
    }
    insertPlayer_ =
        prepare("INSERT INTO players(id, name, token_hash, seq) VALUES(?1, ?2, ?3, ?4)");
    insertBest_ = prepare("INSERT INTO bests(seq, id, score) VALUES(?1, ?2, ?3)");
    scanBests_ = prepare("SELECT seq, id, score FROM bests WHERE seq > ?1 ORDER BY seq LIMIT ?2");
    deleteBest_ = prepare("DELETE FROM bests WHERE seq = ?1");
    begin_ = prepare("BEGIN IMMEDIATE");
    commit_ = prepare("COMMIT");
    sqlite3_wal_hook(db_, &SqliteFile::onWalCommit, this);

    if (sqlite3_open_v2(path_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        fail("无法打开", checkpointDb_);
    // No waiting on a lock here: checkpointLoop() treats a busy result as a reason to pause and
    // try again.
    sqlite3_busy_timeout(checkpointDb_, 0);
    sqlite3_exec(checkpointDb_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // A connection learns that the file is in WAL mode only once it has read it.
    sqlite3_exec(checkpointDb_, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
    // Started last, since the thread uses `checkpointDb_` and the members set up before it.
    checkpointer_ = std::thread([this] { checkpointLoop(); });
}

// The order matters: the thread is joined before its connection closes, statements are finalized
// before `db_` closes (SQLite refuses to close with open ones), and the lock goes last, so no
// other process gets in during the final copy.
SqliteFile::~SqliteFile() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    for (sqlite3_stmt* st : {insertPlayer_, insertBest_, scanBests_, deleteBest_, begin_, commit_})
        sqlite3_finalize(st);
    sqlite3_close(checkpointDb_);
    // Leave a fully copied, empty log behind: the next start opens faster.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db_);
    if (logFd_ >= 0) ::close(logFd_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

// Builds, for example, "board.db：无法打开（SQLite's text）". Pass `db` only while its last error is
// still the one to report, as a later call on that connection can replace it.
void SqliteFile::fail(std::string_view what, sqlite3* db) const {
    std::string msg = path_ + "：" + std::string(what);
    if (db) msg += "（" + std::string(sqlite3_errmsg(db)) + "）";
    throw std::runtime_error(msg);
}

void SqliteFile::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // Copies SQLite's text before freeing it, because fail() does not return.
        std::string msg = std::string(sql) + "：" + (err ? err : "?");
        sqlite3_free(err);
        fail(msg);
    }
}

sqlite3_stmt* SqliteFile::prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        fail(std::string("无法准备语句 ") + sql, db_);
    return st;
}

// The name and hash views point into SQLite's memory for the current row and die at the next step,
// so `fn` must copy what it keeps. If `fn` throws, the statement is finalized and the exception
// passes on.
void SqliteFile::forEachPlayer(const std::function<void(const PlayerRow&)>& fn) {
    sqlite3_stmt* st = prepare("SELECT id, name, token_hash, seq FROM players ORDER BY id");
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            PlayerRow r;
            r.id = sqlite3_column_int64(st, 0);
            r.name = {reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                      static_cast<std::size_t>(sqlite3_column_bytes(st, 1))};
            r.tokenHash = {static_cast<const char*>(sqlite3_column_blob(st, 2)),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, 2))};
            r.seq = sqlite3_column_int64(st, 3);
            fn(r);
        }
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    // A read error ends the loop just as the last row does; this check tells them apart. By then
    // `fn` has already seen the earlier rows.
    if (rc != SQLITE_DONE) fail("读取 players 表失败", db_);
}

// The seq order lets a caller simply overwrite: for rows (5, id 1, 100) and (9, id 1, 150), the
// last call for id 1 carries 150.
void SqliteFile::forEachBest(const std::function<void(const BestRow&)>& fn) {
    sqlite3_stmt* st = prepare("SELECT seq, id, score FROM bests ORDER BY seq");
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            fn({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                sqlite3_column_int64(st, 2)});
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail("读取 bests 表失败", db_);
}

void SqliteFile::commit(const std::vector<Change>& changes,
                        const std::vector<std::int64_t>& deadBests) {
    // IMMEDIATE takes the write lock now, so contention shows up here, after up to 5 seconds of
    // waiting, and not halfway through the batch. Nothing has begun on failure, so no rollback is
    // needed.
    int begun = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (begun != SQLITE_DONE) fail("无法开始事务", db_);
    bool ok = true;
    for (const Change& c : changes) {
        sqlite3_stmt* st = c.isRegistration() ? insertPlayer_ : insertBest_;
        if (c.isRegistration()) {
            sqlite3_bind_int64(st, 1, c.id);
            // SQLITE_STATIC means SQLite keeps the pointer without copying, so the caller's name
            // and hash must stay alive until the step is done. Clearing the bindings afterwards
            // drops those pointers.
            sqlite3_bind_text(st, 2, c.name.data(), static_cast<int>(c.name.size()), SQLITE_STATIC);
            sqlite3_bind_blob(st, 3, c.tokenHash->data(), static_cast<int>(c.tokenHash->size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(st, 4, static_cast<sqlite3_int64>(c.seq));
        } else {
            sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(c.seq));
            sqlite3_bind_int64(st, 2, c.id);
            sqlite3_bind_int64(st, 3, c.score);
        }
        // One failed row, such as a duplicate id or seq, ends the loop and rolls back the whole
        // batch.
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (!ok) break;
    }
    // Superseded rows of one slice sit on neighbouring pages: a few more pages, no more syncs.
    for (std::size_t i = 0; ok && i < deadBests.size(); ++i) {
        // A seq that is no longer in the table deletes nothing and still counts as success.
        sqlite3_bind_int64(deleteBest_, 1, deadBests[i]);
        ok = sqlite3_step(deleteBest_) == SQLITE_DONE;
        sqlite3_reset(deleteBest_);
    }
    if (ok) {
        ok = sqlite3_step(commit_) == SQLITE_DONE;
        sqlite3_reset(commit_);
    }
    if (ok) {
        // The hook has set this during the COMMIT step above, on this same thread. The copy's
        // result is ignored because the transaction is already committed; a later commit over the
        // limit tries again.
        int frames;
        {
            std::lock_guard lock(checkpointMutex_);
            frames = walFrames_;
        }
        if (frames > kWriterCheckpointPages)
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return;
    }
    // Read before ROLLBACK, which would replace the message.
    std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    fail("写入失败（" + why + "）");
}

void SqliteFile::syncLog() {
    if (sync_ != Sync::Disk) return;
    // The log is the file SQLite keeps beside the database while it is open. Syncing it by a
    // descriptor of our own syncs the same file (the same inode): open it again only if it
    // was made anew.
    const std::string logPath = path_ + "-wal";
    struct stat now {
    }, held{};
    // Compares the path's inode and device with those of the held descriptor; a difference means
    // the name now belongs to a new file.
    if (::stat(logPath.c_str(), &now) != 0) fail("无法找到日志文件 " + logPath);
    if (logFd_ >= 0 &&
        (::fstat(logFd_, &held) != 0 || held.st_ino != now.st_ino || held.st_dev != now.st_dev)) {
        ::close(logFd_);
        logFd_ = -1;
    }
    if (logFd_ < 0) {
        logFd_ = ::open(logPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (logFd_ < 0) fail("无法打开日志文件 " + logPath);
        logDirSynced_ = false;
    }
    if (::fdatasync(logFd_) != 0) fail("无法把日志写到磁盘上");
    if (!logDirSynced_) {
        // Its name in the folder too, once: a power cut must not lose the file itself.
        std::string dir = std::filesystem::path(path_).parent_path().string();
        // "board.db" has no parent path, so "." is synced; "/data/board.db" syncs "/data".
        int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool ok = d >= 0 && ::fsync(d) == 0;
        if (d >= 0) ::close(d);
        if (!ok) fail("无法把日志文件的目录写到磁盘上");
        logDirSynced_ = true;
    }
}

// Collects rows without deleting them; the seqs are meant for commit()'s `deadBests`. It shares
// `db_` with commit(), so the two must not run at once.
SqliteFile::DeadRows SqliteFile::findDead(std::int64_t cursor, int limit,
                                          const std::function<bool(const BestRow&)>& isLive) {
    DeadRows out;
    int seen = 0;
    std::int64_t last = cursor;
    sqlite3_bind_int64(scanBests_, 1, cursor);
    sqlite3_bind_int(scanBests_, 2, limit);
    int rc;
    while ((rc = sqlite3_step(scanBests_)) == SQLITE_ROW) {
        BestRow r{sqlite3_column_int64(scanBests_, 0), sqlite3_column_int64(scanBests_, 1),
                  sqlite3_column_int64(scanBests_, 2)};
        ++seen;
        last = r.seq;
        if (!isLive(r)) out.seqs.push_back(r.seq);
    }
    sqlite3_reset(scanBests_);
    if (rc != SQLITE_DONE) fail("读取 bests 表失败", db_);
    // With limit 3 and cursor 10, rows 11, 14 and 15 give next = 15. If those were the last, the
    // following call sees 0 rows and returns 0.
    out.next = seen < limit ? 0 : last;
    return out;
}

// SQLite calls this on the committing thread with the total pages now in the log, not those of
// this commit. A result other than SQLITE_OK would surface as an error from the COMMIT step.
int SqliteFile::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    auto* f = static_cast<SqliteFile*>(self);
    bool wake;
    {
        std::lock_guard lock(f->checkpointMutex_);
        f->walFrames_ = frames;
        wake = frames > kCheckpointPages;
    }
    if (wake) f->checkpointWake_.notify_one();
    return SQLITE_OK;
}

void SqliteFile::checkpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        // The timeout matters for quiet periods: a log of 10 pages never meets the condition, yet
        // is copied after at most 2 seconds.
        checkpointWake_.wait_for(lock, std::chrono::seconds(2),
                                 [this] { return stopping_ || walFrames_ > kCheckpointPages; });
        if (stopping_) break;
        if (walFrames_ == 0) continue;
        // The hook takes this mutex inside each commit, so holding it through the copy would stall
        // the writer.
        lock.unlock();
        int log = 0, done = 0;
        int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log,
                                           &done);
        lock.lock();
        // Equal counts mean the whole log was copied. The next commit's hook sets the figure anew.
        if (rc == SQLITE_OK && log == done) {
            walFrames_ = 0;
        } else {
            // Busy (the writer is copying) or new pages came meanwhile: pause, then go on.
            checkpointWake_.wait_for(lock, std::chrono::milliseconds(50),
                                     [this] { return stopping_; });
        }
    }
}

}  // namespace sd::board
