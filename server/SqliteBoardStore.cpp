#include "server/SqliteBoardStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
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

// Answers a batch's writes: the uploads of one event loop go back to it in one handler
// (instead of one wake-up of that loop per upload), the blocking callers are woken.
void finishAll(const std::vector<WriteOp*>& ops) {
    using Executor = boost::asio::io_context::executor_type;
    struct Group {
        Executor executor;
        std::vector<std::pair<std::function<void(Outcome)>, Outcome>> answers;
    };
    std::vector<Group> groups;
    std::vector<LoopUpload*> uploads;
    for (WriteOp* op : ops) {
        auto* up = dynamic_cast<LoopUpload*>(op);
        if (!up) {
            op->finish();
            continue;
        }
        Executor e = up->work.get_executor();
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& x) { return x.executor == e; });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{e, {}});
        g->answers.emplace_back(std::move(up->answer), up->outcome);
        uploads.push_back(up);
    }
    for (Group& g : groups)
        boost::asio::post(g.executor, [answers = std::move(g.answers)]() mutable {
            for (auto& [answer, outcome] : answers) answer(outcome);
        });
    // Their loops were kept running until the answers were posted.
    for (LoopUpload* up : uploads) delete up;
}

// A write decided by the writer, as it stands until its batch is on the board: the name's id,
// its token, and its new best if it has one.
struct Pending {
    Id id = 0;
    SqliteFile::Change registration;  // tokenHash set: registered in this batch
    bool improved = false;
    std::int32_t score = 0;
    std::uint64_t seq = 0;
    TokenHash hash{};
    std::string_view foldKey;
    // The best as it stands with this write: its own, or (unchanged) the board's.
    bool setsBest() const { return improved || registration.tokenHash; }
};

// One group commit, from the writer's decisions to its answers. Between its commit and its
// place on the board (once durable) it is "in flight": the writer decides later writes
// against it, readers do not see it yet. Its names and hashes point into its own writes,
// which live until it is answered.
struct Batch {
    std::vector<WriteOp*> ops;
    std::unordered_map<std::string_view, Pending> byName;
    std::unordered_map<std::string_view, Id> keys;  // fold keys registered
    std::unordered_map<Id, std::uint64_t> seqs;     // the new best rows, by player
    std::vector<std::string_view> order;            // names in first-touch order
    std::vector<SqliteFile::Change> changes;        // in commit order
    std::vector<std::pair<Id, std::string_view>> newKeys;
    std::uint64_t commits = 0;  // the file's commits once this one was written
    bool failed = false;
};

}  // namespace

struct SqliteBoardStore::Impl {
    explicit Impl(const Options& o)
        : options(o),
          file(o.path, o.syncToDisk ? SqliteFile::Sync::Disk : SqliteFile::Sync::Process),
          names(randomKey(), randomKey()),
          folded(randomKey(), randomKey()) {
        rebuild();
        syncer = std::thread([this] { syncLoop(); });
        writer = std::thread([this] { writeLoop(); });
    }

    void rebuild();
    void submit(WriteOp& op);
    // Queues a write for the writer; false (and finished as StorageFailed) after close().
    bool enqueue(WriteOp& op);
    void writeLoop();
    // Decides and commits a batch (without waiting for the disk), then hands it on.
    void commitBatch(std::unique_ptr<Batch> batch);
    void decide(Batch& b);
    // The syncer: makes committed batches durable, puts them on the board, answers them.
    void syncLoop();
    // The write as it stands in flight (newest batch first), or null. Under `mutex` shared.
    const Pending* inFlight(std::string_view name) const {
        for (auto it = flying.rbegin(); it != flying.rend(); ++it)
            if (auto f = (*it)->byName.find(name); f != (*it)->byName.end()) return &f->second;
        return nullptr;
    }
    bool keyInFlight(std::string_view key) const {
        for (const Batch* b : flying)
            if (b->keys.count(key)) return true;
        return false;
    }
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
    // A row is live while it is its player's best: in flight, or else on the board.
    bool isLive(const SqliteFile::BestRow& r) const {
        Id id = static_cast<Id>(r.id);
        std::shared_lock lock(mutex);
        for (auto it = flying.rbegin(); it != flying.rend(); ++it)
            if (auto f = (*it)->seqs.find(id); f != (*it)->seqs.end())
                return f->second == static_cast<std::uint64_t>(r.seq);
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
    // Applies a durable batch to the board (under `mutex` exclusive); sets `topChanged` if it
    // changed the first places.
    void putOnBoard(const Batch& b, const std::optional<Key>& cutoff, bool& topChanged);

    Options options;
    SqliteFile file;

    // The board, and the batches in flight. Readers and the writer hold `mutex` shared; the
    // syncer changes the board holding it exclusively, and the writer adds to `flying` so.
    mutable std::shared_mutex mutex;
    NameTable names;
    NameTable folded;  // NameRules::foldKey of each name, under the id that holds it first
    RankIndex index;
    ChunkedArray<TokenHash> tokens;
    std::atomic<std::uint64_t> topVersion{1};
    std::deque<Batch*> flying;  // oldest first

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
    std::uint64_t commits = 0;  // transactions written to the file

    std::mutex queueMutex;
    std::condition_variable queueWake;
    std::vector<WriteOp*> queue;
    bool closing = false;
    std::thread writer;

    // Batches waiting for the disk, in commit order. After a failed sync nothing more is
    // taken: the file may hold writes the board never answered.
    std::mutex syncMutex;
    std::condition_variable syncWake;
    std::vector<std::unique_ptr<Batch>> toSync;
    bool writerDone = false;
    std::atomic<bool> broken{false};
    std::thread syncer;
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
    for (;;) {
        auto batch = std::make_unique<Batch>();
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
            if (queue.empty() && closing) break;  // everything submitted is committed
            batch->ops.swap(queue);
        }
        if (batch->ops.empty()) {
            compactStep();
            continue;
        }
        commitBatch(std::move(batch));
        lastBatchEnd = Clock::now();
    }
    {
        std::lock_guard lock(syncMutex);
        writerDone = true;
    }
    syncWake.notify_one();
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

// Decides every write of the batch against the board, the batches in flight and the earlier
// writes of the same batch.
void SqliteBoardStore::Impl::decide(Batch& b) {
    std::shared_lock lock(mutex);
    for (WriteOp* op : b.ops) {
        auto it = b.byName.find(op->name);
        const Pending* flyingWrite = it == b.byName.end() ? inFlight(op->name) : nullptr;
        Id id = it != b.byName.end() ? it->second.id
                : flyingWrite        ? flyingWrite->id
                : op->knownId        ? op->knownId
                                     : names.find(op->name);
        if (op->isRegistration) {
            if (id != 0 || folded.find(op->foldKey) != 0 || b.keys.count(op->foldKey) ||
                keyInFlight(op->foldKey)) {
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
            p.hash = *op->tokenHash;
            p.foldKey = op->foldKey;
            b.keys.emplace(op->foldKey, p.id);
            op->id = p.id;
            b.byName.emplace(op->name, p);
            b.order.push_back(op->name);
            continue;
        }
        if (id == 0) {
            op->outcome = Outcome::UnknownName;
            continue;
        }
        const Pending* known = it != b.byName.end() ? &it->second : flyingWrite;
        const TokenHash& stored = known ? known->hash : tokens[id];
        if (op->tokenHash && !op->tokenChecked && !Token::sameHash(stored, *op->tokenHash)) {
            op->outcome = Outcome::CheckFailed;
            continue;
        }
        std::int32_t best = known && known->setsBest() ? known->score : index.score(id);
        if (op->score <= best) continue;  // not better: success, nothing changes
        if (it == b.byName.end()) {
            Pending p;
            p.id = id;
            p.hash = stored;
            it = b.byName.emplace(op->name, p).first;
            b.order.push_back(op->name);
        }
        it->second.improved = true;
        it->second.score = op->score;
        it->second.seq = nextSeq++;
    }
}

void SqliteBoardStore::Impl::commitBatch(std::unique_ptr<Batch> owned) {
    Batch& b = *owned;
    const Id firstId = nextId;
    const std::uint64_t firstSeq = nextSeq;
    if (broken) {
        for (WriteOp* op : b.ops) op->outcome = Outcome::StorageFailed;
    } else {
        decide(b);
    }
    if (!b.order.empty()) {
        b.changes.reserve(b.order.size() + 8);
        for (auto name : b.order) {
            const Pending& p = b.byName.find(name)->second;
            if (p.registration.tokenHash) {
                b.changes.push_back(p.registration);
                b.newKeys.emplace_back(p.id, p.foldKey);
            }
            if (p.improved) {
                b.changes.push_back({p.id, p.seq, p.score, {}, nullptr});
                b.seqs[p.id] = p.seq;
            }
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
            file.commit(b.changes, slice.seqs);
            ++commits;
        } catch (const std::exception& e) {
            Log::write("排行榜写入失败：", e.what());
            nextId = firstId;
            nextSeq = firstSeq;
            // Every decision of the batch leaned on writes that did not happen: refuse them
            // all, and let no later batch lean on them either.
            for (WriteOp* op : b.ops) op->outcome = Outcome::StorageFailed;
            b.failed = true;
            b.byName.clear();
            b.keys.clear();
            b.seqs.clear();
            sliced = false;
        }
        if (!b.failed) {
            for (const auto& c : b.changes) {
                if (c.isRegistration()) {
                    hasBestRow.ensure(std::size_t{c.id} + 1);
                    continue;
                }
                if (hasBestRow[c.id]) {  // its previous row is superseded
                    ++garbage;
                    ++supersededThisPass;
                } else {
                    ++playersWithRows;
                }
                hasBestRow[c.id] = 1;
            }
            if (sliced) compacted(slice);
        }
    }
    // Every batch goes through the syncer, also one that wrote nothing: its answers may lean
    // on batches still in flight, and come after theirs.
    b.commits = commits;
    {
        std::unique_lock lock(mutex);
        flying.push_back(&b);
    }
    {
        std::lock_guard lock(syncMutex);
        toSync.push_back(std::move(owned));
    }
    syncWake.notify_one();
}

void SqliteBoardStore::Impl::syncLoop() {
    std::uint64_t synced = 0;  // commits known to be durable
    std::vector<std::unique_ptr<Batch>> batches;
    for (;;) {
        {
            std::unique_lock lock(syncMutex);
            syncWake.wait(lock, [this] { return writerDone || !toSync.empty(); });
            if (toSync.empty()) return;  // the writer is done, and so is everything it wrote
            batches.swap(toSync);
        }
        // One sync covers every commit written before it: all of these batches, and often
        // the ones the writer is committing meanwhile.
        bool durable = !broken;
        const std::uint64_t need = batches.back()->commits;
        if (durable && need > synced) {
            try {
                file.syncLog();
                synced = need;
            } catch (const std::exception& e) {
                Log::write("排行榜写入失败，不再接受写入：", e.what());
                broken = true;
                durable = false;
            }
        }
        bool topChanged = false;
        {
            std::unique_lock lock(mutex);
            // Until a change reaches the first places, their last one stays where it was.
            const std::optional<Key> cutoff = topCutoff();
            for (auto& b : batches) {
                if (durable && !b->failed) putOnBoard(*b, cutoff, topChanged);
                flying.pop_front();
            }
        }
        if (topChanged) topVersion.fetch_add(1, std::memory_order_release);
        for (auto& b : batches) {
            if (!durable)
                for (WriteOp* op : b->ops) op->outcome = Outcome::StorageFailed;
            finishAll(b->ops);
        }
        batches.clear();
    }
}

void SqliteBoardStore::Impl::putOnBoard(const Batch& b, const std::optional<Key>& cutoff,
                                        bool& topChanged) {
    for (const auto& [id, key] : b.newKeys) folded.add(id, key);
    for (const auto& c : b.changes) {
        bool wasOnTop = false;
        if (c.isRegistration()) {
            names.add(c.id, c.name);
            tokens.ensure(std::size_t{c.id} + 1);
            tokens[c.id] = *c.tokenHash;
        } else {
            wasOnTop = !topChanged && inTop(cutoff, index.score(c.id), index.seq(c.id));
        }
        index.set(c.id, c.score, c.seq);
        topChanged = topChanged || wasOnTop || inTop(cutoff, c.score, c.seq);
    }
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
    if (impl_->syncer.joinable()) impl_->syncer.join();  // the writer's last batches answered
}

std::size_t SqliteBoardStore::memoryBytes() const {
    std::shared_lock lock(impl_->mutex);
    return impl_->names.memoryBytes() + impl_->folded.memoryBytes() + impl_->index.memoryBytes() +
           impl_->tokens.memoryBytes();
}

}  // namespace sd::board
