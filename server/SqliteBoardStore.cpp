#include "server/SqliteBoardStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <optional>
#include <functional>
#include <limits>
#include <mutex>
#include <semaphore>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include <utility>  // before Asio: its coroutine header needs std::exchange

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "engine/core/Log.h"
#include "server/BoardStoreLane.h"
#include "server/NameRules.h"
#include "server/NameTable.h"
#include "server/RankIndex.h"
#include "server/SqliteFile.h"

namespace sd::board {
namespace {

using Id = RankIndex::Id;

// How long the writer must have been idle before compacting on its own, and how many
// rows a commit scans for superseded ones when they outnumber the live ones.
constexpr std::chrono::milliseconds kQuietBeforeCompaction{20};
constexpr int kSliceInCommit = 256;

std::uint64_t randomKey() {
    std::uint64_t k;
    Token::randomBytes(&k, sizeof k);
    return k;
}

// One write waiting for the writer thread. The writer fills in the outcome and then calls
// finish(), after which it never touches it. A blocking caller keeps it on its own stack
// and waits for `done`; an upload from an event loop owns its texts and is answered there.
struct WriteOp {
    virtual ~WriteOp() = default;
    virtual void finish() { done.release(); }

    bool isRegistration = false;
    std::string_view name;
    std::string_view foldKey;
    std::int32_t score = 0;
    const TokenHash* tokenHash = nullptr;
    Outcome outcome = Outcome::Ok;
    std::uint64_t id = 0;
    std::binary_semaphore done{0};
    // Found by the sender already (names are never removed, nor their tokens changed):
    // the name's id, and whether the token was checked against it.
    std::uint32_t knownId = 0;
    bool tokenChecked = false;
};

// An upload that does not hold a thread while it waits for its commit: the answer is
// handed back to the event loop it came from (kept running until then).
struct LoopUpload final : WriteOp {
    LoopUpload(boost::asio::io_context& loop, std::string_view n, std::int32_t s,
               const TokenHash* hash, std::function<void(Outcome)> d)
        : work(boost::asio::make_work_guard(loop)), ownName(n), answer(std::move(d)) {
        name = ownName;
        score = s;
        if (hash) {
            ownHash = *hash;
            tokenHash = &ownHash;
        }
    }
    void finish() override {
        boost::asio::post(work.get_executor(),
                          [answer = std::move(answer), o = outcome] { answer(o); });
        delete this;
    }

    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    std::string ownName;
    TokenHash ownHash{};
    std::function<void(Outcome)> answer;
};

}  // namespace

struct SqliteBoardStore::Impl {
    explicit Impl(const Options& o)
        : options(o),
          file(o.path, o.syncToDisk ? SqliteFile::Sync::Disk : SqliteFile::Sync::Process),
          names(randomKey(), randomKey()),
          folded(randomKey(), randomKey()),
          index(randomKey()) {
        rebuild();
        writer = std::thread([this] { writeLoop(); });
    }

    void rebuild();
    void submit(WriteOp& op);
    // Queues a write for the writer; false (and finished as StorageFailed) after close().
    bool enqueue(WriteOp& op);
    void writeLoop();
    void applyBatch(std::vector<WriteOp*>& batch);
    // Compaction starts once enough superseded rows have gathered and then runs until none
    // is left: a slice at a time on its own once the writer has been idle for a moment, and
    // while superseded rows outnumber live ones also a small slice inside every commit, so
    // that steady load cannot grow the file without end.
    bool compactionDue() const {
        if (std::chrono::steady_clock::now() < compactPausedUntil) return false;
        return garbage >= std::max<std::size_t>(1, options.compactFrom) ||
               (compacting && garbage > 0);
    }
    bool compactionHeavy() const {
        return compactionDue() && garbage > std::max(options.compactFrom, playersWithRows);
    }
    bool isLive(const SqliteFile::BestRow& r) const {
        Id id = static_cast<Id>(r.id);
        return index.contains(id) && index.seq(id) == static_cast<std::uint64_t>(r.seq);
    }
    void compactStep();
    void compacted(const SqliteFile::DeadRows& slice);
    // Whether a place (score, seq) is among the first kTopCached, told by the last of them
    // (`cutoff`, none while the board is shorter). Exact as long as the top is unchanged.
    struct Key {
        std::int32_t score = 0;
        std::uint64_t seq = 0;
    };
    std::optional<Key> topCutoff() const {
        auto ids = index.top(kTopCached);
        if (ids.size() < kTopCached) return std::nullopt;
        return Key{index.score(ids.back()), index.seq(ids.back())};
    }
    static bool inTop(const std::optional<Key>& cutoff, std::int32_t score, std::uint64_t seq) {
        return !cutoff || score > cutoff->score || (score == cutoff->score && seq <= cutoff->seq);
    }

    Options options;
    SqliteFile file;

    // The board. Readers hold `mutex` shared; the writer thread changes it holding it
    // exclusively, and reads it without the lock (it is the only one that changes it).
    mutable std::shared_mutex mutex;
    NameTable names;
    NameTable folded;  // NameRules::foldKey of each name, under the id that holds it first
    RankIndex index;
    ChunkedArray<TokenHash> tokens;
    std::atomic<std::uint64_t> topVersion{1};

    // Writer-thread state: the next registration number and tie-break sequence, and the
    // bookkeeping of compaction: which players have a row in `bests`, how many rows there
    // are superseded, and where the last slice ended.
    Id nextId = 1;
    std::uint64_t nextSeq = 1;
    ChunkedArray<std::uint8_t> hasBestRow;
    std::size_t playersWithRows = 0;
    std::size_t garbage = 0;
    bool compacting = false;
    std::chrono::steady_clock::time_point lastBatchEnd{};
    std::chrono::steady_clock::time_point compactPausedUntil{};
    std::int64_t compactCursor = 0;
    std::size_t deletedThisPass = 0;
    std::size_t supersededThisPass = 0;

    std::mutex queueMutex;
    std::condition_variable queueWake;
    std::vector<WriteOp*> queue;
    bool closing = false;
    std::thread writer;
};

void SqliteBoardStore::Impl::rebuild() {
    const std::string& path = file.path();
    struct Best {
        std::int32_t score = 0;
        std::uint64_t seq = 0;  // 0: no such player
    };
    std::vector<Best> best;
    std::int64_t maxId = 0;
    std::uint64_t maxSeq = 0;
    file.forEachPlayer([&](const SqliteFile::PlayerRow& r) {
        auto bad = [&](const char* column) {
            throw std::runtime_error(path + "：players 表 id " + std::to_string(r.id) + " 的 " +
                                     column + " 无效");
        };
        if (r.id <= 0 || r.id >= 0xFFFFFFFFll) bad("id");
        if (NameRules::checkStored(r.name) != NameProblem::None) bad("name");
        if (names.find(r.name) != 0) bad("name（重复）");
        if (r.tokenHash.size() != sizeof(TokenHash)) bad("token_hash");
        if (r.seq <= 0) bad("seq");
        Id id = static_cast<Id>(r.id);
        names.add(id, r.name);
        // Look-alikes registered before names were compared folded keep their own names;
        // the first of them holds the key.
        std::string key = NameRules::foldKey(r.name);
        if (folded.find(key) == 0) folded.add(id, key);
        tokens.ensure(std::size_t{id} + 1);
        std::memcpy(tokens[id].data(), r.tokenHash.data(), sizeof(TokenHash));
        if (best.size() <= id) best.resize(std::size_t{id} + 1);
        best[id] = {0, static_cast<std::uint64_t>(r.seq)};
        maxId = std::max(maxId, r.id);
        maxSeq = std::max(maxSeq, static_cast<std::uint64_t>(r.seq));
    });
    hasBestRow.ensure(best.size());
    std::size_t rows = 0, playersWithRows = 0;
    file.forEachBest([&](const SqliteFile::BestRow& r) {
        auto bad = [&](const char* column) {
            throw std::runtime_error(path + "：bests 表 seq " + std::to_string(r.seq) + " 的 " +
                                     column + " 无效");
        };
        if (r.id <= 0 || static_cast<std::size_t>(r.id) >= best.size() || best[r.id].seq == 0)
            bad("id");
        if (r.score < 0 || r.score > 2147483647) bad("score");
        if (r.seq <= 0) bad("seq");
        // Rows come in seq order: the last one of a player is its best.
        best[r.id] = {static_cast<std::int32_t>(r.score), static_cast<std::uint64_t>(r.seq)};
        if (!hasBestRow[r.id]) ++playersWithRows;
        hasBestRow[r.id] = 1;
        ++rows;
        maxSeq = std::max(maxSeq, static_cast<std::uint64_t>(r.seq));
    });
    // The order needs every live sequence number once.
    std::vector<std::uint64_t> seqs;
    seqs.reserve(names.size());
    for (const Best& b : best)
        if (b.seq) seqs.push_back(b.seq);
    std::sort(seqs.begin(), seqs.end());
    if (std::adjacent_find(seqs.begin(), seqs.end()) != seqs.end())
        throw std::runtime_error(path + "：players 与 bests 表的 seq 有重复");
    for (std::size_t id = 1; id < best.size(); ++id)
        if (best[id].seq) index.set(static_cast<Id>(id), best[id].score, best[id].seq);
    garbage = rows - playersWithRows;
    this->playersWithRows = playersWithRows;
    nextId = static_cast<Id>(maxId + 1);
    nextSeq = maxSeq + 1;
}

void SqliteBoardStore::Impl::submit(WriteOp& op) {
    if (enqueue(op)) op.done.acquire();
}

bool SqliteBoardStore::Impl::enqueue(WriteOp& op) {
    bool wake;
    {
        std::lock_guard lock(queueMutex);
        if (closing) {
            op.outcome = Outcome::StorageFailed;
            op.finish();
            return false;
        }
        // The writer waits only when the queue was empty; it takes everything queued at once.
        wake = queue.empty();
        queue.push_back(&op);
    }
    if (wake) queueWake.notify_one();
    return true;
}

void SqliteBoardStore::Impl::writeLoop() {
    using Clock = std::chrono::steady_clock;
    std::vector<WriteOp*> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex);
            auto wake = [this] { return closing || !queue.empty(); };
            while (queue.empty() && !closing) {
                if (!compactionDue()) {
                    queueWake.wait(lock, wake);
                    continue;
                }
                // Compaction waits for a quiet moment, so that it never delays a burst.
                auto quietFrom = lastBatchEnd + kQuietBeforeCompaction;
                if (Clock::now() >= quietFrom) break;
                queueWake.wait_until(lock, quietFrom, wake);
            }
            if (queue.empty() && closing) return;  // everything submitted is done
            batch.swap(queue);
        }
        if (batch.empty()) {
            compactStep();
            continue;
        }
        applyBatch(batch);
        for (WriteOp* op : batch) op->finish();
        batch.clear();
        lastBatchEnd = Clock::now();
    }
}

void SqliteBoardStore::Impl::compactStep() {
    compacting = true;
    try {
        auto slice = file.findDead(compactCursor, options.compactSlice,
                                   [this](const SqliteFile::BestRow& r) { return isLive(r); });
        if (!slice.seqs.empty()) file.commit({}, slice.seqs);
        compacted(slice);
    } catch (const std::exception& e) {
        Log::write("排行榜整理失败：", e.what());
        compactPausedUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    }
}

void SqliteBoardStore::Impl::compacted(const SqliteFile::DeadRows& slice) {
    garbage -= std::min(garbage, slice.seqs.size());
    deletedThisPass += slice.seqs.size();
    compactCursor = slice.next;
    if (compactCursor == 0) {
        // A whole pass that found nothing while nothing new was superseded behind it: the
        // count is wrong, and scanning on would find nothing either.
        if (deletedThisPass == 0 && supersededThisPass == 0) garbage = 0;
        deletedThisPass = supersededThisPass = 0;
    }
    if (garbage == 0) compacting = false;
}

void SqliteBoardStore::Impl::applyBatch(std::vector<WriteOp*>& batch) {
    // Decide every write against the board plus the earlier writes of the same batch.
    struct Pending {
        Id id = 0;
        SqliteFile::Change registration;  // tokenHash set: registered in this batch
        bool improved = false;
        std::int32_t score = 0;
        std::uint64_t seq = 0;
        const TokenHash* hash = nullptr;
        std::string_view foldKey;
    };
    std::unordered_map<std::string_view, Pending> pending;
    std::unordered_map<std::string_view, Id> pendingKeys;
    std::vector<std::string_view> order;  // commit and apply in first-touch order
    const Id firstId = nextId;
    const std::uint64_t firstSeq = nextSeq;

    for (WriteOp* op : batch) {
        auto it = pending.find(op->name);
        Id id = it != pending.end() ? it->second.id
                : op->knownId         ? op->knownId
                                      : names.find(op->name);
        if (op->isRegistration) {
            if (id != 0 || folded.find(op->foldKey) != 0 || pendingKeys.count(op->foldKey)) {
                op->outcome = Outcome::NameTaken;
                continue;
            }
            if (nextId == std::numeric_limits<Id>::max()) {  // the numbers are used up
                op->outcome = Outcome::StorageFailed;
                continue;
            }
            Pending p;
            p.id = nextId++;
            p.registration = {p.id, nextSeq++, 0, op->name, op->tokenHash};
            p.hash = op->tokenHash;
            p.foldKey = op->foldKey;
            pendingKeys.emplace(op->foldKey, p.id);
            op->id = p.id;
            pending.emplace(op->name, p);
            order.push_back(op->name);
            continue;
        }
        if (id == 0) {
            op->outcome = Outcome::UnknownName;
            continue;
        }
        const TokenHash& stored = it != pending.end() ? *it->second.hash : tokens[id];
        if (op->tokenHash && !op->tokenChecked && !Token::sameHash(stored, *op->tokenHash)) {
            op->outcome = Outcome::CheckFailed;
            continue;
        }
        std::int32_t best =
            it != pending.end() && (it->second.improved || it->second.registration.tokenHash)
                ? it->second.score
                : index.score(id);
        if (op->score <= best) continue;  // not better: success, nothing changes
        if (it == pending.end()) {
            Pending p;
            p.id = id;
            p.hash = &tokens[id];
            it = pending.emplace(op->name, p).first;
            order.push_back(op->name);
        }
        it->second.improved = true;
        it->second.score = op->score;
        it->second.seq = nextSeq++;
    }
    if (pending.empty()) return;

    std::vector<SqliteFile::Change> changes;
    std::vector<std::pair<Id, std::string_view>> newKeys;
    changes.reserve(order.size() + 8);
    for (auto name : order) {
        const Pending& p = pending[name];
        if (p.registration.tokenHash) {
            changes.push_back(p.registration);
            newKeys.emplace_back(p.id, p.foldKey);
        }
        if (p.improved) changes.push_back({p.id, p.seq, p.score, {}, nullptr});
    }
    // Under heavy garbage a small slice of it goes into the same commit.
    SqliteFile::DeadRows slice;
    bool sliced = false;
    if (compactionHeavy()) {
        try {
            slice = file.findDead(compactCursor, kSliceInCommit,
                                  [this](const SqliteFile::BestRow& r) { return isLive(r); });
            compacting = sliced = true;
        } catch (const std::exception&) {
            slice = {};
        }
    }
    try {
        file.commit(changes, slice.seqs);
    } catch (const std::exception& e) {
        Log::write("排行榜写入失败：", e.what());
        nextId = firstId;
        nextSeq = firstSeq;
        // Every decision of the batch leaned on writes that did not happen: refuse them all.
        for (WriteOp* op : batch) op->outcome = Outcome::StorageFailed;
        return;
    }

    bool topChanged = false;
    {
        std::unique_lock lock(mutex);
        // Until a change reaches the first places, their last one stays where it was.
        const std::optional<Key> cutoff = topCutoff();
        for (const auto& [id, key] : newKeys) folded.add(id, key);
        for (const auto& c : changes) {
            bool wasOnTop = false;
            if (c.isRegistration()) {
                names.add(c.id, c.name);
                tokens.ensure(std::size_t{c.id} + 1);
                tokens[c.id] = *c.tokenHash;
                hasBestRow.ensure(std::size_t{c.id} + 1);
            } else {
                wasOnTop = !topChanged && inTop(cutoff, index.score(c.id), index.seq(c.id));
                if (hasBestRow[c.id]) {  // its previous row is superseded
                    ++garbage;
                    ++supersededThisPass;
                } else {
                    ++playersWithRows;
                }
                hasBestRow[c.id] = 1;
            }
            index.set(c.id, c.score, c.seq);
            topChanged = topChanged || wasOnTop || inTop(cutoff, c.score, c.seq);
        }
    }
    if (topChanged) topVersion.fetch_add(1, std::memory_order_release);
    if (sliced) compacted(slice);
}

// The event-loop side: reads come straight from memory, uploads wait for their commit
// without holding a thread. Rate limits are the server's own.
struct SqliteBoardStore::Lane final : BoardStoreLane {
    Lane(SqliteBoardStore& s, boost::asio::io_context& l) : store(s), loop(l) {}

    void standing(std::string_view name,
                  std::function<void(std::optional<std::optional<Standing>>)> done) override {
        done(store.standing(name));
    }
    void top(std::size_t limit, std::function<void(std::optional<TopList>)> done) override {
        done(store.top(limit));
    }
    void topVersion(std::function<void(std::optional<std::uint64_t>)> done) override {
        done(store.topVersion());
    }
    // What the board already tells is answered here: a wrong token, and a score that does
    // not beat the best (that best is durable already). The rest waits for the writer,
    // which then does not look the name up again.
    void submitScore(std::string_view name, std::int32_t score, const TokenHash* tokenHash,
                     std::function<void(Outcome)> done) override {
        Impl& impl = *store.impl_;
        Id id;
        std::optional<Outcome> known;
        {
            std::shared_lock lock(impl.mutex);
            id = impl.names.find(name);
            if (id != 0 && tokenHash && !Token::sameHash(impl.tokens[id], *tokenHash))
                known = Outcome::CheckFailed;
            else if (id != 0 && score <= impl.index.score(id))
                known = Outcome::Ok;
        }
        if (known) return done(*known);
        auto* op = new LoopUpload(loop, name, score, tokenHash, std::move(done));
        op->knownId = id;
        op->tokenChecked = id != 0;
        impl.enqueue(*op);
    }
    bool sharesLimits() const override { return false; }
    void takeShared(std::string_view, std::string_view, double, double,
                    std::function<void(int)> done) override {
        done(0);
    }

    SqliteBoardStore& store;
    boost::asio::io_context& loop;
};

std::unique_ptr<BoardStoreLane> SqliteBoardStore::openLane(boost::asio::io_context& loop) {
    return std::make_unique<Lane>(*this, loop);
}

SqliteBoardStore::SqliteBoardStore(const Options& options)
    : impl_(std::make_unique<Impl>(options)) {}

SqliteBoardStore::~SqliteBoardStore() {
    close();
}

Registration SqliteBoardStore::registerName(std::string_view name, std::string_view foldKey,
                                            const TokenHash& tokenHash) {
    WriteOp op;
    op.isRegistration = true;
    op.name = name;
    op.foldKey = foldKey;
    op.tokenHash = &tokenHash;
    impl_->submit(op);
    return {op.outcome, op.outcome == Outcome::Ok ? op.id : 0};
}

Outcome SqliteBoardStore::submitScore(std::string_view name, std::int32_t score,
                                      const TokenHash* tokenHash) {
    WriteOp op;
    op.name = name;
    op.score = score;
    op.tokenHash = tokenHash;
    impl_->submit(op);
    return op.outcome;
}

std::optional<Standing> SqliteBoardStore::standing(std::string_view name) {
    std::shared_lock lock(impl_->mutex);
    Id id = impl_->names.find(name);
    if (id == 0) return std::nullopt;
    Standing s;
    s.row = {id, std::string(impl_->names.name(id)), impl_->index.score(id)};
    s.place = impl_->index.place(id);
    return s;
}

TopList SqliteBoardStore::top(std::size_t limit) {
    TopList t;
    std::shared_lock lock(impl_->mutex);
    t.version = impl_->topVersion.load(std::memory_order_acquire);
    for (Id id : impl_->index.top(limit))
        t.rows.push_back({id, std::string(impl_->names.name(id)), impl_->index.score(id)});
    return t;
}

std::uint64_t SqliteBoardStore::topVersion() {
    return impl_->topVersion.load(std::memory_order_acquire);
}

std::uint64_t SqliteBoardStore::size() {
    std::shared_lock lock(impl_->mutex);
    return impl_->names.size();
}

void SqliteBoardStore::close() {
    if (!impl_) return;
    {
        std::lock_guard lock(impl_->queueMutex);
        impl_->closing = true;
    }
    impl_->queueWake.notify_all();
    if (impl_->writer.joinable()) impl_->writer.join();
}

std::size_t SqliteBoardStore::memoryBytes() const {
    std::shared_lock lock(impl_->mutex);
    return impl_->names.memoryBytes() + impl_->folded.memoryBytes() + impl_->index.memoryBytes() +
           impl_->tokens.memoryBytes();
}

}  // namespace sd::board
