#pragma once
// The embedded leaderboard store: one SQLite file (WAL, see SqliteFile) and the whole
// board in memory (names, token hashes and the rank index), rebuilt from the file at start.
// Reads never touch the file. Writes go to one writer thread that takes everything queued
// while it was busy and commits it as one transaction (group commit), into the log without
// waiting for the disk; a second thread syncs the log (one fsync for every commit written so
// far), then puts the batches on the board and answers them. The writer decides each write
// against the board and the batches still waiting for the disk, and goes on committing
// meanwhile, so the rate of durable writes follows the writer's work, not the speed of one
// fsync. A write returns only after its transaction is durable; only then do readers see it.
//
// One process owns a file at a time (a lock file beside it); a second one fails to open.
#include <memory>
#include <string>

#include "server/BoardStore.h"

namespace sd::board {

class SqliteBoardStore final : public BoardStore {
public:
    struct Options {
        std::string path = "board.db";
        // true: a write is answered once it is on disk (synchronous=FULL: it survives a power
        // cut); false: once it is in the operating system's hands (synchronous=NORMAL: it
        // survives the server being killed, not a power cut or a crash of the machine).
        bool syncToDisk = true;
        // Superseded best rows are deleted, while the writer is idle, once this many have
        // gathered, a slice of `compactSlice` rows at a time.
        std::size_t compactFrom = 10000;
        int compactSlice = 2048;
    };

    /// Opens (or creates) the file and rebuilds the index. Throws std::runtime_error naming
    /// the file (and the row and column for bad data).
    explicit SqliteBoardStore(const Options& options);
    ~SqliteBoardStore() override;
    SqliteBoardStore(const SqliteBoardStore&) = delete;
    SqliteBoardStore& operator=(const SqliteBoardStore&) = delete;

    Registration registerName(std::string_view name, std::string_view foldKey,
                              const TokenHash& tokenHash) override;
    Outcome submitScore(std::string_view name, std::int32_t score,
                        const TokenHash* tokenHash) override;
    std::optional<Standing> standing(std::string_view name) override;
    TopList top(std::size_t limit) override;
    std::uint64_t topVersion() override;
    std::uint64_t size() override;
    std::string_view kind() const override { return "sqlite"; }
    /// Uploads from an event loop are queued for the writer without holding a thread.
    std::unique_ptr<BoardStoreLane> openLane(boost::asio::io_context& loop) override;
    void close() override;

    /// Bytes held by the in-memory board (names, hashes, index); for the benchmark.
    std::size_t memoryBytes() const;

private:
    struct Impl;
    struct Lane;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd::board
