#pragma once
// The leaderboard's routes, independent of the HTTP library: a request (method, path,
// query, form body, client address) goes in, a status and a JSON body come out.
//   POST /morvu/setname            name                  -> AjaxResult + token
//   POST /morvu/updateScoreByName  name, score, token    -> AjaxResult
//   GET  /morvu/ranklist?limit=N   (1..100, default 50)  -> UrlData
//   GET  /morvu/getscore?name=     -> UrlMyrankData
//   GET  /morvu/getRankingByName?name= -> Myranking
//   GET  /healthz                  -> backend and number of names
// Requests are limited per client address (writes and reads apart); the top list is
// served from a body (one copy per request thread) rebuilt only when the first 100 places
// change.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/BoardStore.h"
#include "server/BoardStoreLane.h"
#include "server/RateLimiter.h"

namespace sd::board {

struct BoardRequest {
    std::string_view method;
    std::string_view path;
    std::string_view query;  // after "?", still encoded
    std::string_view body;   // form-encoded
    std::string_view remoteAddress;
};

struct BoardReply {
    int status = 200;
    std::string body;
    int retryAfterSeconds = 0;  // > 0: send Retry-After
    Outcome outcome = Outcome::Ok;
};

class BoardService {
public:
    struct Options {
        bool allowUnsignedScores = false;
        RateLimiter::Options reads{50.0, 100.0};
        RateLimiter::Options writes{5.0, 20.0};
    };
    /// `now` gives seconds on a steady clock (the rate limits' time); the default reads the
    /// process's steady clock.
    BoardService(BoardStore& store, Options options, std::function<double()> now = {});

    /// The rate-limit refusal for the request, if it is over its address's limit.
    std::optional<BoardReply> admit(const BoardRequest& request);
    /// Answers a request that was admitted.
    BoardReply route(const BoardRequest& request);
    BoardReply handle(const BoardRequest& request);

    /// For a store with lanes (see BoardStoreLane), on the lane's event thread: the rate limit
    /// (admitAsync), and the answer to a read or an upload (routeAsync), both through `done`
    /// on the same thread. routeAsync returns false, without calling `done`, for a request it
    /// does not answer this way (/healthz, unknown routes, and registrations where the lane
    /// does not make them): route() answers those on a blocking thread. The request's texts need to live only for the call.
    /// The store's lane for an event loop (nullptr for a store without one).
    std::unique_ptr<BoardStoreLane> openLane(boost::asio::io_context& loop) {
        return store_.openLane(loop);
    }
    void admitAsync(const BoardRequest& request, BoardStoreLane& lane,
                    std::function<void(std::optional<BoardReply>)> done);
    bool routeAsync(const BoardRequest& request, BoardStoreLane& lane,
                    std::function<void(BoardReply)> done);

    /// The methods a route takes, as an Allow header lists them ("" for no route).
    static std::string_view methodsFor(std::string_view path);
    /// A refusal in the shape of AjaxResult, with its HTTP status.
    static BoardReply refusal(Outcome outcome, std::string_view msg = {});

private:
    BoardReply setName(const BoardRequest& r);
    /// The refusal of a registration's name, or none with `normal` set to the name to store.
    static std::optional<BoardReply> nameRefusal(const BoardRequest& r, std::string& normal);
    static BoardReply registered(const Registration& reg, const Token& token);
    BoardReply updateScore(const BoardRequest& r);
    BoardReply rankList(const BoardRequest& r);
    BoardReply getScore(const BoardRequest& r, bool placeOnly);
    BoardReply health();
    /// The limit a ranklist request asks for; nullopt for a malformed one.
    static std::optional<std::size_t> rankLimit(const BoardRequest& r);
    /// The answer for the top `limit` cached on this thread, if still at `version`.
    const std::string* cachedTop(std::size_t limit, std::uint64_t version) const;
    const std::string& cacheTop(std::size_t limit, const TopList& top) const;
    /// The refusal for a request that must wait `wait` seconds (none for 0).
    static std::optional<BoardReply> refusedByLimit(int wait);

    BoardStore& store_;
    Options options_;
    std::function<double()> now_;
    RateLimiter reads_;
    RateLimiter writes_;
    std::uint64_t serial_ = 0;  // tells this service's cached top lists from another's
};

}  // namespace sd::board
