#include "server/RedisPipeline.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <semaphore>
#include <stdexcept>

#include "server/BoardStore.h"

namespace sd::board {
namespace {

// One command waiting for its reply; it lives on the caller's stack until `done`.
struct Pending {
    const std::vector<std::string_view>* args = nullptr;
    RedisReply reply;
    std::string error;
    std::binary_semaphore done{0};
    bool lead = false;  // this caller talks to Redis for the round (under the lane's mutex)
    bool self = false;  // it is the leader of the round being answered
};

std::string_view text(const redisReply* r) {
    return {r->str, r->len};
}

}  // namespace

RedisAddress RedisAddress::parse(const std::string& url) {
    auto bad = [&] {
        return std::runtime_error("--redis：无法识别的地址（应为 redis://主机:端口/库号）");
    };
    const std::string scheme = "redis://";
    if (url.compare(0, scheme.size(), scheme) != 0) throw bad();
    std::string rest = url.substr(scheme.size());
    RedisAddress a;
    if (auto at = rest.rfind('@'); at != std::string::npos) {
        std::string auth = rest.substr(0, at);
        rest = rest.substr(at + 1);
        auto colon = auth.find(':');
        a.password = colon == std::string::npos ? auth : auth.substr(colon + 1);
    }
    std::string hostPort = rest;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        hostPort = rest.substr(0, slash);
        std::string db = rest.substr(slash + 1);
        if (!db.empty()) {
            if (db.find_first_not_of("0123456789") != std::string::npos || db.size() > 4)
                throw bad();
            a.db = std::stoi(db);
        }
    }
    if (auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        std::string port = hostPort.substr(colon + 1);
        hostPort = hostPort.substr(0, colon);
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos)
            throw bad();
        a.port = std::stoi(port);
        if (a.port < 1 || a.port > 65535) throw bad();
    }
    if (!hostPort.empty()) a.host = hostPort;
    return a;
}

redisContext* RedisPipeline::connect(const RedisAddress& address, int timeoutMs) {
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    redisContext* c = redisConnectWithTimeout(address.host.c_str(), address.port, tv);
    auto failWith = [&](const std::string& why) {
        if (c) redisFree(c);
        throw StoreUnavailable("Redis " + address.text() + "：" + why);
    };
    if (!c || c->err) failWith(c ? c->errstr : "无法连接");
    redisSetTimeout(c, tv);
    auto simple = [&](std::vector<std::string> args) {
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (auto& a : args) argv.push_back(a.data()), lens.push_back(a.size());
        RedisReply r(static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data())));
        if (!r) failWith(c->errstr);
        if (r->type == REDIS_REPLY_ERROR)
            failWith(std::string(args[0]) + " 失败：" + std::string(text(r.get())));
    };
    if (!address.password.empty()) simple({"AUTH", address.password});
    if (address.db != 0) simple({"SELECT", std::to_string(address.db)});
    return c;
}

// One connection. Whoever submits while nobody is talking to Redis becomes the leader: it
// sends everything queued (its own command and those that came meanwhile) in one write,
// reads the replies in order and hands each to its waiting caller; if more came in while it
// was busy, it wakes the first of them to lead the next round. No thread of its own, so a
// command costs no extra hand-over between threads.
struct RedisPipeline::Lane {
    Lane(const RedisAddress& a, int timeout) : address(a), timeoutMs(timeout) {}
    ~Lane() {
        if (ctx) redisFree(ctx);
    }

    void submit(Pending& p) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(&p);
            if (!busy) busy = p.lead = true;
        }
        if (!p.lead) {
            p.done.acquire();  // answered, or chosen to lead the next round
            if (!p.lead) return;
        }
        std::vector<Pending*> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(queue);
        }
        exchange(batch);  // answers every other command of the batch
        Pending* next = nullptr;
        {
            std::lock_guard lock(mutex);
            if (queue.empty())
                busy = false;
            else
                next = queue.front(), next->lead = true;
        }
        if (next) next->done.release();
    }

private:
    void answer(Pending* p) {
        p->lead = false;
        if (!p->self) p->done.release();
    }

    void fail(std::vector<Pending*>& batch, std::size_t from, const std::string& why) {
        for (std::size_t i = from; i < batch.size(); ++i) {
            batch[i]->error = why;
            answer(batch[i]);
        }
    }

    void exchange(std::vector<Pending*>& batch) {
        for (Pending* p : batch) p->self = p->lead;  // the leader does not wake itself
        // A connection that sat idle may have been closed by a Redis that went away and came
        // back: when it fails before the first reply, the batch goes once more on a new one.
        // Every command sent here may run twice (each is idempotent, or a rate-limit count).
        const bool reused = ctx != nullptr;
        if (send(batch) || !reused) return;
        send(batch, true);
    }

    // Sends the batch and hands out its replies; false when the connection failed before
    // the first reply (the batch is then failed only if `last`).
    bool send(std::vector<Pending*>& batch, bool last = false) {
        if (!ctx) {
            try {
                ctx = connect(address, timeoutMs);
            } catch (const StoreUnavailable& e) {
                fail(batch, 0, e.what());
                return true;
            }
        }
        for (Pending* p : batch) {
            argv.clear();
            lens.clear();
            for (auto a : *p->args) argv.push_back(a.data()), lens.push_back(a.size());
            redisAppendCommandArgv(ctx, static_cast<int>(argv.size()), argv.data(), lens.data());
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            void* r = nullptr;
            if (redisGetReply(ctx, &r) != REDIS_OK || !r) {
                // Lost or timed out: nothing more can be read in order on it.
                const bool closed = ctx->err == REDIS_ERR_EOF || ctx->err == REDIS_ERR_IO;
                const bool timedOut = ctx->err == REDIS_ERR_IO && (errno == EAGAIN || errno == EWOULDBLOCK);
                std::string why = "Redis " + address.text() + "：" + ctx->errstr;
                redisFree(ctx);
                ctx = nullptr;
                // A time-out is not a closed connection: the batch may be running still.
                if (i == 0 && closed && !timedOut && !last) return false;
                fail(batch, i, why);
                return true;
            }
            batch[i]->reply.reset(static_cast<redisReply*>(r));
            answer(batch[i]);
        }
        return true;
    }

    RedisAddress address;
    int timeoutMs;
    redisContext* ctx = nullptr;  // used by the leader only
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    std::mutex mutex;
    std::vector<Pending*> queue;
    bool busy = false;  // a leader is talking to Redis
};

RedisPipeline::RedisPipeline(RedisAddress address, int connections, int timeoutMs)
    : address_(std::move(address)), timeoutMs_(timeoutMs) {
    for (int i = 0; i < std::max(1, connections); ++i)
        lanes_.push_back(std::make_unique<Lane>(address_, timeoutMs_));
}

RedisPipeline::~RedisPipeline() = default;

RedisReply RedisPipeline::call(const std::vector<std::string_view>& args) {
    static std::atomic<unsigned> next{0};
    Pending p;
    p.args = &args;
    lanes_[next.fetch_add(1, std::memory_order_relaxed) % lanes_.size()]->submit(p);
    if (!p.reply) throw StoreUnavailable(p.error);
    return std::move(p.reply);
}

}  // namespace sd::board
