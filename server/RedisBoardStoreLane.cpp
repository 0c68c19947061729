#include "server/RedisBoardStoreLane.h"

#include <hiredis.h>

#include <boost/asio/post.hpp>

#include "engine/core/Log.h"

namespace sd::board {

using namespace redis_board;

// Runs a script by its hash; sends its source if Redis has forgotten it.
void RedisBoardStore::Lane::script(const std::string& sha, const std::string& source,
                                   std::vector<std::string> args, Done done, bool retry,
                                   std::size_t keys) {
    const std::string& keyCount = keys == kBoardKeys ? boardKeyCount : allKeyCount;
    const auto keysEnd = impl.keys.begin() + static_cast<std::ptrdiff_t>(keys);
    std::vector<std::string_view> full = {"EVALSHA", sha, keyCount};
    full.insert(full.end(), impl.keys.begin(), keysEnd);
    full.insert(full.end(), args.begin(), args.end());
    redis.call(full, [this, &sha, &source, &keyCount, keysEnd, args = std::move(args),
                      done = std::move(done), retry, keys](RedisReply r, const std::string& error) mutable {
        if (!r && retry) return script(sha, source, std::move(args), std::move(done), false, keys);
        if (r && r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT")) {
            std::vector<std::string_view> again = {"EVAL", source, keyCount};
            again.insert(again.end(), impl.keys.begin(), keysEnd);
            again.insert(again.end(), args.begin(), args.end());
            return redis.call(again, std::move(done));
        }
        done(std::move(r), error);
    });
}

// A look-up is one script (the record and its place) on this thread's pipelined
// connection: one trip to Redis, and nothing waits for the answer.
//
// Look-ups are cached on this thread while the board does not change: a name cached
// asks only for the board version (one GET for all the look-ups that go out in the same
// write, sent after each of them arrived), and is answered from here when that is the
// version it was read at. So an answer is never older than its request, on any server:
// a change made anywhere before it arrived has moved the version. The script answers
// with the version its reading saw.
void RedisBoardStore::Lane::standing(std::string_view name, StandingDone done) {
    std::string key(name);
    if (impl.options.cachedNames > 0 && cached_.contains(key)) {
        return boardVersion([this, key = std::move(key), done = std::move(done)](
                                std::optional<std::uint64_t> v) mutable {
            if (v) {
                auto it = cached_.find(key);
                if (it != cached_.end()) return done(it->second);
            }
            lookUp(std::move(key), std::move(done), true);
        });
    }
    lookUp(std::move(key), std::move(done), true);
}

void RedisBoardStore::Lane::lookUp(std::string name, StandingDone done, bool retry) {
    script(impl.standingSha, kStandingScriptText, {name},
           [this, name, done = std::move(done), retry](RedisReply r, const std::string&) mutable {
               if (!r && retry) return lookUp(std::move(name), std::move(done), false);
               if (!r || r->type == REDIS_REPLY_ERROR) return done(std::nullopt);
               LookedUp found;
               try {
                   found = standingFrom(r.get(), name);
               } catch (const StoreUnavailable&) {
                   return done(std::nullopt);
               }
               sawVersion(found.version);
               if (impl.options.cachedNames > 0) {
                   if (cached_.size() >= impl.options.cachedNames) cached_.clear();
                   cached_.insert_or_assign(std::move(name), found.standing);
               }
               done(std::move(found.standing));
           },
           false, kBoardKeys);
}

// Replies come in the order Redis ran the commands, so the version last read is the
// board's latest on this connection; one that differs from the cache's empties it (also
// one that went back: a Redis that lost its data).
void RedisBoardStore::Lane::sawVersion(std::uint64_t v) {
    if (v == cachedAt_) return;
    cached_.clear();
    cachedAt_ = v;
}

void RedisBoardStore::Lane::boardVersion(std::function<void(std::optional<std::uint64_t>)> then) {
    if (!ask_ || ask_->answered || askedIn_ != redis.writesStarted()) {
        ask_ = std::make_shared<VersionAsk>();
        askedIn_ = redis.writesStarted();
        redis.call({"GET", impl.keys[kBoardVersion]}, [this, ask = ask_](RedisReply r, const std::string&) {
            ask->answered = true;
            std::optional<std::uint64_t> v;
            if (r) {
                try {
                    v = versionFrom(r.get());
                } catch (const StoreUnavailable&) {
                }
            }
            if (v) sawVersion(*v);
            for (auto& w : ask->waiting) w(v);
        });
    }
    ask_->waiting.push_back(std::move(then));
}

void RedisBoardStore::Lane::top(std::size_t limit, std::function<void(std::optional<TopList>)> done) {
    script(impl.topSha, kTopScriptText, {std::to_string(limit)},
           [this, done = std::move(done)](RedisReply r, const std::string&) {
               if (!r || r->type == REDIS_REPLY_ERROR) return done(std::nullopt);
               try {
                   TopList t = topFrom(r.get());
                   impl.watch->saw(t.version);
                   done(std::move(t));
               } catch (const StoreUnavailable&) {
                   done(std::nullopt);
               }
           },
           true, kBoardKeys);
}

void RedisBoardStore::Lane::topVersion(std::function<void(std::optional<std::uint64_t>)> done) {
    if (auto v = impl.watch->current()) return done(*v);
    getVersion(std::move(done), true);
}

void RedisBoardStore::Lane::getVersion(std::function<void(std::optional<std::uint64_t>)> done, bool retry) {
    redis.call({"GET", impl.keys[kTopVersion]},
               [this, done = std::move(done), retry](RedisReply r, const std::string&) mutable {
                   if (!r && retry) return getVersion(std::move(done), false);
                   if (!r) return done(std::nullopt);
                   try {
                       std::uint64_t v = versionFrom(r.get());
                       impl.watch->saw(v);
                       done(v);
                   } catch (const StoreUnavailable&) {
                       done(std::nullopt);
                   }
               });
}

// The uploads that arrive in one turn of the loop go to Redis as one script: Redis spends
// a fraction of the time per upload (one script, one change of the set and of the records
// for all of them, one look at the top list), and reads many more of them at once.
// Answered, each, once the script's reply is back (so once Redis has made it durable).
void RedisBoardStore::Lane::submitScore(std::string_view name, std::int32_t score, const TokenHash* tokenHash,
                                        std::function<void(Outcome)> done) {
    std::string hash;
    if (tokenHash) hash.assign(reinterpret_cast<const char*>(tokenHash->data()), tokenHash->size());
    uploads_.push_back({std::string(name), std::to_string(score), std::move(hash), std::move(done)});
    if (uploads_.size() >= kUploadsPerScript) return sendUploads();
    if (uploadsPosted_) return;
    uploadsPosted_ = true;
    boost::asio::post(loop, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        uploadsPosted_ = false;
        sendUploads();
    });
}

void RedisBoardStore::Lane::sendUploads() {
    if (uploads_.empty()) return;
    auto batch = std::make_shared<std::vector<Upload>>(std::move(uploads_));
    uploads_.clear();
    std::vector<std::string> args;
    args.reserve(batch->size() * 3);
    for (const Upload& u : *batch) {
        args.push_back(u.name);
        args.push_back(u.score);
        args.push_back(u.hash);
    }
    script(impl.submitSha, kSubmitScriptText, std::move(args),
           [this, batch](RedisReply r, const std::string& error) {
               if (!r) Log::write("排行榜写入失败：", error);
               std::vector<Outcome> outcomes = uploadsFrom(r.get(), batch->size(), impl.watch.get());
               for (std::size_t i = 0; i < batch->size(); ++i) (*batch)[i].done(outcomes[i]);
           },
           true, kBoardKeys);
}

void RedisBoardStore::Lane::registerName(std::string_view name, std::string_view foldKey, const TokenHash& tokenHash,
                                         std::function<void(Registration)> done) {
    auto reg = std::make_shared<PendingRegistration>();
    reg->name = name;
    reg->key = foldKey;
    reg->hash.assign(reinterpret_cast<const char*>(tokenHash.data()), tokenHash.size());
    reg->done = std::move(done);
    store(std::move(reg));
}

void RedisBoardStore::Lane::store(RegistrationPtr reg) {
    if (reg->attempts++ == 2) return reg->done({Outcome::StorageFailed, 0});
    const int budget = impl.registrationBudgetMs();
    std::string deadline = impl.deadlineIn(budget);
    reg->confirmBy = impl.deadlineIn(4 * budget);
    script(
        impl.registerSha, kRegisterScriptText,
        {reg->name, reg->hash, reg->key, std::move(deadline), reg->confirmBy},
        [this, reg](RedisReply r, const std::string& error) {
            // Lost or late: it may have been stored. The same registration again tells.
            if (!r) {
                Log::write("排行榜写入失败：", error);
                return store(reg);
            }
            if (r->type != REDIS_REPLY_INTEGER) return reg->done({Outcome::StorageFailed, 0});
            if (r->integer == -1) return reg->done({Outcome::NameTaken, 0});
            if (r->integer == -2) return store(reg);  // too late for that deadline: nothing stored
            reg->attempts = 0;
            confirm(reg);
        },
        false);
}

void RedisBoardStore::Lane::confirm(RegistrationPtr reg) {
    if (reg->attempts++ == 2) {
        // It may have been confirmed: take it back once no confirmation can arrive any more.
        impl.withdrawLater({reg->name, reg->hash, reg->key, reg->confirmBy});
        return reg->done({Outcome::StorageFailed, 0});
    }
    script(
        impl.confirmSha, kConfirmScript, {reg->name, reg->hash, reg->key},
        [this, reg](RedisReply r, const std::string& error) {
            if (!r) {
                Log::write("排行榜写入失败：", error);
                return confirm(reg);
            }
            if (r->type != REDIS_REPLY_INTEGER || r->integer < 0)
                return reg->done({Outcome::StorageFailed, 0});
            const Registration ok{Outcome::Ok, static_cast<std::uint64_t>(r->integer)};
            // A new name may have entered the top list: this server lists it from now on,
            // without waiting for the notice.
            redis.call({"GET", impl.keys[kTopVersion]}, [this, reg, ok](RedisReply v, const std::string&) {
                if (v) {
                    try {
                        impl.watch->saw(versionFrom(v.get()));
                    } catch (const StoreUnavailable&) {
                    }
                }
                reg->done(ok);
            });
        },
        false);
}

void RedisBoardStore::Lane::takeShared(std::string_view bucket, std::string_view address, double rate, double burst,
                                       std::function<void(int)> done) {
    std::string key = rateKey(impl.options.keyPrefix, bucket, address);
    std::string r1 = std::to_string(rate), b1 = std::to_string(burst);
    redis.call({"EVALSHA", impl.rateSha, "1", key, r1, b1},
               [this, key, r1, b1, done = std::move(done)](RedisReply r, const std::string&) mutable {
                   if (r && r->type == REDIS_REPLY_ERROR && text(r.get()).starts_with("NOSCRIPT")) {
                       return redis.call({"EVAL", kRateScript, "1", key, r1, b1},
                                         [done = std::move(done)](RedisReply r2, const std::string&) {
                                             done(r2 && r2->type == REDIS_REPLY_INTEGER
                                                      ? static_cast<int>(r2->integer)
                                                      : 0);
                                         });
                   }
                   // Never refuse on a guess: a Redis away fails the request on its own.
                   done(r && r->type == REDIS_REPLY_INTEGER ? static_cast<int>(r->integer) : 0);
               });
}

}  // namespace sd::board
