/*
 * Answers the leaderboard's requests: it limits them per client address, parses and checks their
 * fields, asks the store and shapes the result as JSON. A request takes one of two ways that apply
 * the same checks: admit() then route() call the store directly and may block, while admitAsync()
 * then routeAsync() hand callbacks to a lane. Admission has to come first in both, because the
 * answering methods do no limiting of their own. Ranklist bodies are kept per thread, stamped with
 * the service's serial and the board version, and reused only while both still match.
 */
#include "server/BoardService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>

#include "engine/core/Log.h"
#include "server/AnswerJson.h"
#include "server/FormFields.h"
#include "server/NameRules.h"

namespace sd::board {
namespace {

// Paths are compared whole, so "/morvu/ranklist/" with a trailing slash is an unknown route.
constexpr std::string_view kSetName = "/morvu/setname";
constexpr std::string_view kUpdateScore = "/morvu/updateScoreByName";
constexpr std::string_view kRankList = "/morvu/ranklist";
constexpr std::string_view kGetScore = "/morvu/getscore";
constexpr std::string_view kGetRanking = "/morvu/getRankingByName";
constexpr std::string_view kHealth = "/healthz";

// Applies when the query has no limit field; a limit that is present but malformed is refused
// instead.
constexpr std::size_t kDefaultLimit = 50;

// Together with isReadRoute this tells a known path asked with the wrong method (MethodNotAllowed)
// from an unknown path (NotFound), so a new route must be added to one of the two.
bool isWriteRoute(std::string_view p) {
    return p == kSetName || p == kUpdateScore;
}
bool isReadRoute(std::string_view p) {
    return p == kRankList || p == kGetScore || p == kGetRanking || p == kHealth;
}

BoardReply ok(std::string body) {
    BoardReply r;
    r.body = std::move(body);
    return r;
}

// The refusal shape for bad or unknown names and limits on the read routes. Storage failures and
// rate limits use refusal() instead, even when the request was a read.
BoardReply readRefusal(Outcome o, std::string_view msg = {}) {
    BoardReply r;
    r.status = OutcomeText::httpStatus(o);
    r.outcome = o;
    r.body = AnswerJson::readRefusal(o, msg.empty() ? OutcomeText::message(o) : msg);
    return r;
}

}  // namespace

BoardService::BoardService(BoardStore& store, Options options, std::function<double()> now)
    : store_(store),
      options_(options),
      now_(std::move(now)),
      reads_(options.reads),
      writes_(options.writes) {
    // Serials start at 1, so the 0 in a slot that was never filled matches no service. The thread
    // caches outlive a service and a later one could be built at the same address, which is why a
    // counter identifies it; it is atomic because services may be built on different threads.
    static std::atomic<std::uint64_t> serials{0};
    serial_ = ++serials;
    // An empty function would throw when called, so it is replaced here before any limiter needs
    // the time.
    if (!now_) {
        now_ = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
    }
}

BoardReply BoardService::refusal(Outcome outcome, std::string_view msg) {
    BoardReply r;
    r.status = OutcomeText::httpStatus(outcome);
    r.outcome = outcome;
    r.body = AnswerJson::ajax(outcome, msg.empty() ? OutcomeText::message(outcome) : msg);
    return r;
}

std::string_view BoardService::methodsFor(std::string_view path) {
    if (isReadRoute(path)) return "GET, HEAD";
    if (isWriteRoute(path)) return "POST";
    return {};
}

// Takes one request from the address's bucket each time it is called, so it must run once per
// request. An empty result means the request may go on.
std::optional<BoardReply> BoardService::admit(const BoardRequest& request) {
    if (request.path == kHealth) return std::nullopt;
    // The method alone picks the bucket: a POST to an unknown path counts as a write, and every
    // other method counts as a read.
    const bool write = request.method == "POST";
    RateLimiter& limiter = write ? writes_ : reads_;
    if (!limiter.enabled()) return std::nullopt;
    const RateLimiter::Options& o = write ? options_.writes : options_.reads;
    auto shared = store_.takeShared(write ? "w" : "r", request.remoteAddress, o.rate, o.burst);
    // The optional is tested, not the number in it: a shared answer of 0 means "let through" and
    // must not fall back to the local limiter. Only nullopt, from a store that keeps no shared
    // limits, does that.
    return refusedByLimit(shared ? *shared : limiter.take(request.remoteAddress, now_()));
}

// For example, a wait of 3 gives a TooManyRequests refusal with retryAfterSeconds 3, and a wait of
// 0 gives no refusal.
std::optional<BoardReply> BoardService::refusedByLimit(int wait) {
    if (wait == 0) return std::nullopt;
    BoardReply r = refusal(Outcome::TooManyRequests);
    r.retryAfterSeconds = wait;
    return r;
}

// `done` may run before this call returns: it does so for the health route, for a disabled limiter
// and for limits kept by this server. The callback given to the lane captures `done` alone, so it
// does not depend on the request's views.
void BoardService::admitAsync(const BoardRequest& request, BoardStoreLane& lane,
                              std::function<void(std::optional<BoardReply>)> done) {
    const bool write = request.method == "POST";
    RateLimiter& limiter = write ? writes_ : reads_;
    if (request.path == kHealth || !limiter.enabled()) return done(std::nullopt);
    if (!lane.sharesLimits()) return done(admit(request));
    const RateLimiter::Options& o = write ? options_.writes : options_.reads;
    lane.takeShared(write ? "w" : "r", request.remoteAddress, o.rate, o.burst,
                    [done = std::move(done)](int wait) { done(refusedByLimit(wait)); });
}

// True means `done` was called or handed to the lane; false means it was left untouched and the
// caller still owes an answer. The callbacks hold `this` and the lane by reference, so both must
// outlive whatever is still pending.
bool BoardService::routeAsync(const BoardRequest& r, BoardStoreLane& lane,
                              std::function<void(BoardReply)> done) {
    if (r.method == "GET" && r.path == kRankList) {
        auto limit = rankLimit(r);
        if (!limit) {
            done(readRefusal(Outcome::BadRequest));
            return true;
        }
        // The version is asked first so that a cached body spares reading the rows. The lambda is
        // mutable because it moves `done` on into the second callback when the cache misses.
        lane.topVersion([this, &lane, limit = *limit, done = std::move(done)](
                            std::optional<std::uint64_t> version) mutable {
            if (!version) return done(refusal(Outcome::StorageFailed));
            if (const std::string* body = cachedTop(limit, *version)) return done(ok(*body));
            lane.top(limit, [this, limit, done = std::move(done)](std::optional<TopList> top) {
                if (!top) return done(refusal(Outcome::StorageFailed));
                done(ok(cacheTop(limit, *top)));
            });
        });
        return true;
    }
    if (r.method == "GET" && (r.path == kGetScore || r.path == kGetRanking)) {
        const bool placeOnly = r.path == kGetRanking;
        auto fields = FormFields::parse(r.query);
        if (!fields) {
            done(readRefusal(Outcome::BadRequest));
            return true;
        }
        auto name = fields->get("name");
        if (!name) {
            done(readRefusal(Outcome::BadRequest));
            return true;
        }
        if (NameRules::checkStored(*name) != NameProblem::None) {
            done(readRefusal(Outcome::UnknownName));
            return true;
        }
        auto answer = [placeOnly](const Standing& s) {
            return ok(placeOnly ? AnswerJson::myRanking(s.place) : AnswerJson::myRank(s));
        };
        // The lane may answer after this call has returned, when the request's views can be gone,
        // so the callback keeps its own copy of the name for the second lookup.
        std::string sent(*name);
        lane.standing(sent, [&lane, sent, answer, done = std::move(done)](
                                std::optional<std::optional<Standing>> s) mutable {
            if (!s) return done(refusal(Outcome::StorageFailed));
            if (*s) return done(answer(**s));
            // Registered in NFC, asked in another form.
            auto normal = NameRules::normalize(sent);
            // A second lookup makes sense only if normalising changed the text: "e" followed by a
            // combining acute accent becomes the single character "é" and is tried again, while
            // plain "abc" is reported unknown at once.
            if (!normal || *normal == sent) return done(readRefusal(Outcome::UnknownName));
            lane.standing(*normal, [answer, done = std::move(done)](
                                       std::optional<std::optional<Standing>> t) {
                if (!t) return done(refusal(Outcome::StorageFailed));
                if (!*t) return done(readRefusal(Outcome::UnknownName));
                done(answer(**t));
            });
        });
        return true;
    }
    // Where the lane does not register names, the condition fails, no later branch matches and the
    // function returns false, which leaves the registration to route().
    if (r.method == "POST" && r.path == kSetName && lane.registersHere()) {
        std::string normal;
        if (auto refused = nameRefusal(r, normal)) {
            done(std::move(*refused));
            return true;
        }
        // The store is given only the hash, so the token itself is copied into the callback, where
        // registered() needs it to put the hex text into the answer.
        Token token = Token::generate();
        lane.registerName(normal, NameRules::foldKey(normal), token.hash(),
                          [token, done = std::move(done)](Registration reg) {
                              done(registered(reg, token));
                          });
        return true;
    }
    // The checks and their order mirror updateScore(), so an upload gets the same refusal
    // whichever way it is answered; change both together.
    if (r.method == "POST" && r.path == kUpdateScore) {
        auto fields = FormFields::parse(r.body);
        if (!fields) {
            done(refusal(Outcome::BadRequest));
            return true;
        }
        auto name = fields->get("name");
        auto scoreText = fields->get("score");
        if (!name || !scoreText) {
            done(refusal(Outcome::BadRequest));
            return true;
        }
        auto score = NameRules::parseScore(*scoreText);
        if (!score) {
            done(refusal(Outcome::BadScore));
            return true;
        }
        if (NameRules::checkStored(*name) != NameProblem::None) {
            done(refusal(Outcome::UnknownName));
            return true;
        }
        std::optional<TokenHash> hash;
        if (auto tokenText = fields->get("token")) {
            auto token = Token::fromHex(*tokenText);
            if (!token) {
                done(refusal(Outcome::CheckFailed));
                return true;
            }
            hash = token->hash();
        } else if (!options_.allowUnsignedScores) {
            done(refusal(Outcome::CheckFailed));
            return true;
        }
        auto answer = [](Outcome o) {
            return o == Outcome::Ok ? ok(AnswerJson::ajax(Outcome::Ok, OutcomeText::message(Outcome::Ok)))
                                    : refusal(o);
        };
        std::string sent(*name);
        // The pointer refers to a local that ends with this call, so a lane may read it only
        // during the call. The callback captures a copy of the hash for the second try.
        lane.submitScore(sent, *score, hash ? &*hash : nullptr,
                         [&lane, sent, s = *score, hash, answer, done = std::move(done)](Outcome o) mutable {
                             // Only UnknownName leads to another try with the normalised name; any
                             // other outcome, success included, is final.
                             if (o != Outcome::UnknownName) return done(answer(o));
                             auto normal = NameRules::normalize(sent);
                             if (!normal || *normal == sent) return done(answer(o));
                             lane.submitScore(*normal, s, hash ? &*hash : nullptr,
                                              [answer, done = std::move(done)](Outcome p) {
                                                  done(answer(p));
                                              });
                         });
        return true;
    }
    return false;
}

BoardReply BoardService::handle(const BoardRequest& request) {
    if (auto refused = admit(request)) return *refused;
    return route(request);
}

// Store calls made from here may throw, StoreUnavailable among others. The catch turns any
// std::exception into a StorageFailed reply, so the private handlers need no handling of their
// own.
BoardReply BoardService::route(const BoardRequest& r) {
    try {
        if (r.method == "POST") {
            if (r.path == kSetName) return setName(r);
            if (r.path == kUpdateScore) return updateScore(r);
            return refusal(isReadRoute(r.path) ? Outcome::MethodNotAllowed : Outcome::NotFound);
        }
        if (r.method == "GET") {
            if (r.path == kRankList) return rankList(r);
            if (r.path == kGetScore) return getScore(r, false);
            if (r.path == kGetRanking) return getScore(r, true);
            if (r.path == kHealth) return health();
        }
        // GET on /morvu/setname ends here as MethodNotAllowed, and GET on an unlisted path as
        // NotFound.
        bool known = isReadRoute(r.path) || isWriteRoute(r.path);
        return refusal(known ? Outcome::MethodNotAllowed : Outcome::NotFound);
    } catch (const std::exception& e) {
        Log::write("排行榜请求失败：", e.what());
        return refusal(Outcome::StorageFailed);
    }
}

// `normal` is written only when nothing is refused. The rules are checked on the normalised text,
// since that is what gets stored; a name that cannot be normalised counts as BadCharacter.
std::optional<BoardReply> BoardService::nameRefusal(const BoardRequest& r, std::string& normal) {
    auto fields = FormFields::parse(r.body);
    if (!fields) return refusal(Outcome::BadRequest);
    auto name = fields->get("name");
    if (!name) return refusal(Outcome::BadRequest);
    auto normalized = NameRules::normalize(*name);
    NameProblem problem = normalized ? NameRules::check(*normalized) : NameProblem::BadCharacter;
    if (problem != NameProblem::None)
        return refusal(Outcome::NameInvalid, OutcomeText::nameMessage(problem));
    normal = std::move(*normalized);
    return std::nullopt;
}

// Shared by both registration ways. The number and the token text go out only on success.
BoardReply BoardService::registered(const Registration& reg, const Token& token) {
    if (reg.outcome != Outcome::Ok) return refusal(reg.outcome);
    return ok(AnswerJson::ajax(Outcome::Ok, OutcomeText::message(Outcome::Ok),
                               std::to_string(reg.id), token.hex()));
}

BoardReply BoardService::setName(const BoardRequest& r) {
    std::string normal;
    if (auto refused = nameRefusal(r, normal)) return *refused;
    Token token = Token::generate();
    return registered(store_.registerName(normal, NameRules::foldKey(normal), token.hash()), token);
}

BoardReply BoardService::updateScore(const BoardRequest& r) {
    auto fields = FormFields::parse(r.body);
    if (!fields) return refusal(Outcome::BadRequest);
    auto name = fields->get("name");
    auto scoreText = fields->get("score");
    if (!name || !scoreText) return refusal(Outcome::BadRequest);
    auto score = NameRules::parseScore(*scoreText);
    if (!score) return refusal(Outcome::BadScore);
    // A name the rules refuse was never registered.
    if (NameRules::checkStored(*name) != NameProblem::None) return refusal(Outcome::UnknownName);

    // A token that was sent must be well formed even where unsigned scores are allowed. With no
    // token and unsigned scores allowed, `hash` stays empty and the store receives a null pointer,
    // which skips its check.
    std::optional<TokenHash> hash;
    if (auto tokenText = fields->get("token")) {
        auto token = Token::fromHex(*tokenText);
        if (!token) return refusal(Outcome::CheckFailed);
        hash = token->hash();
    } else if (!options_.allowUnsignedScores) {
        return refusal(Outcome::CheckFailed);
    }
    Outcome o = store_.submitScore(*name, *score, hash ? &*hash : nullptr);
    if (o == Outcome::UnknownName) {
        // Registered in NFC, sent in another form (a keyboard that decomposes accents).
        auto normal = NameRules::normalize(*name);
        if (normal && *normal != *name)
            o = store_.submitScore(*normal, *score, hash ? &*hash : nullptr);
    }
    if (o != Outcome::Ok) return refusal(o);
    return ok(AnswerJson::ajax(Outcome::Ok, OutcomeText::message(Outcome::Ok)));
}

std::optional<std::size_t> BoardService::rankLimit(const BoardRequest& r) {
    auto fields = FormFields::parse(r.query);
    if (!fields) return std::nullopt;
    std::size_t limit = kDefaultLimit;
    if (auto text = fields->get("limit")) {
        auto n = NameRules::parseScore(*text);  // the same digits-only rule
        if (!n) return std::nullopt;
        // Keeps the result within 1 to kTopCached: 0 becomes 1, 500 becomes 100 and 20 stays 20.
        // cachedTop() and cacheTop() use it as an array index without checking it again.
        limit = std::clamp<std::size_t>(static_cast<std::size_t>(*n), 1, BoardStore::kTopCached);
    }
    return limit;
}

// Each request thread keeps its own copy of the answer: a shared cache would make every
// request of every thread bump the same reference count, and the threads would queue on
// that one cache line (it showed as a long tail of slow answers under load).
namespace {
struct CachedTop {
    std::uint64_t service = 0;
    std::uint64_t version = 0;
    std::string body;
};
// Indexed directly by limit, hence the extra element: limits 1 to 100 use slots 1 to 100 and slot
// 0 stays unused. Each limit has a body of its own, and services answering on the same thread
// overwrite each other's slots.
thread_local std::array<CachedTop, BoardStore::kTopCached + 1> topCache;
}  // namespace

// The pointer leads into this thread's slot and holds until cacheTop() refills the same limit
// here; callers copy the body at once through ok().
const std::string* BoardService::cachedTop(std::size_t limit, std::uint64_t version) const {
    const CachedTop& slot = topCache[limit];
    if (slot.service != serial_ || slot.version != version || slot.body.empty()) return nullptr;
    return &slot.body;
}

const std::string& BoardService::cacheTop(std::size_t limit, const TopList& top) const {
    CachedTop& slot = topCache[limit];
    slot.service = serial_;
    // The version stored is the one the rows were read at, not the one asked for earlier. If the
    // check saw 7 and a write came before the rows were read at 8, the body is kept under 8 and
    // the next request at 8 finds it.
    slot.version = top.version;
    slot.body = AnswerJson::rankList(top.rows);
    return slot.body;
}

BoardReply BoardService::rankList(const BoardRequest& r) {
    auto limit = rankLimit(r);
    if (!limit) return readRefusal(Outcome::BadRequest);
    if (const std::string* body = cachedTop(*limit, store_.topVersion())) return ok(*body);
    return ok(cacheTop(*limit, store_.top(*limit)));
}

// Serves both name lookups, which differ only in the final body: `placeOnly` sends the place
// without the rest of the record.
BoardReply BoardService::getScore(const BoardRequest& r, bool placeOnly) {
    auto fields = FormFields::parse(r.query);
    if (!fields) return readRefusal(Outcome::BadRequest);
    auto name = fields->get("name");
    if (!name) return readRefusal(Outcome::BadRequest);
    if (NameRules::checkStored(*name) != NameProblem::None)
        return readRefusal(Outcome::UnknownName);
    auto s = store_.standing(*name);
    // As in updateScore(), the exact text is tried first, so a name sent in its stored form costs
    // one lookup.
    if (!s) {
        auto normal = NameRules::normalize(*name);
        if (normal && *normal != *name) s = store_.standing(*normal);
    }
    if (!s) return readRefusal(Outcome::UnknownName);
    return ok(placeOnly ? AnswerJson::myRanking(s->place) : AnswerJson::myRank(*s));
}

// Asks the store for its size, so an unreachable store makes this throw and route() answers
// StorageFailed.
BoardReply BoardService::health() {
    return ok(AnswerJson::health(store_.kind(), store_.size()));
}

}  // namespace sd::board
