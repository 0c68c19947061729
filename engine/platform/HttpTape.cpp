/*
 * Numbers asynchronous requests as they start and either copies their answers to a recorder or
 * holds the requests until an answer is handed in. One tape for the whole process keeps the mode,
 * the counter and the waiting requests. HttpClient calls start() before sending; in replay the
 * request's state is parked under its number, and deliver() takes it out and runs its callback.
 * Answers find their requests only if these start in the recorded order, as record() and replay()
 * both restart the count. No lock guards the tape, so its calls belong on the main thread.
 */
#include "engine/platform/HttpTape.h"

#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/detail/HttpAddress.h"
#include "engine/platform/detail/HttpAsyncState.h"

namespace sd {

namespace {

struct Waiting {
    std::shared_ptr<detail::HttpAsyncState> state;
    bool post = false;
    std::string path;
};

struct Tape {
    enum class Mode { Off, Recording, Replaying } mode = Mode::Off;
    std::function<void(const HttpTapeEntry&)> onAnswer;
    long started = 0;
    std::map<long, Waiting> waiting;  // replaying: requests by number
};

Tape& tape() {
    static Tape t;
    return t;
}

std::string pathOf(const std::string& url) {
    auto address = detail::parseHttpAddress(url);
    if (!address) return {};
    // Without a '?' find returns npos and substr keeps the whole target; "/a?b=1" gives "/a".
    return address->target.substr(0, address->target.find('?'));
}

void dropWaiting() {
    // The map is emptied before the first cancel, so nothing a cancel sets off can alter the map
    // being walked.
    auto waiting = std::move(tape().waiting);
    tape().waiting.clear();
    for (auto& [n, w] : waiting) w.state->cancel();
}

}  // namespace

void HttpTape::record(std::function<void(const HttpTapeEntry&)> onAnswer) {
    dropWaiting();
    tape().mode = Tape::Mode::Recording;
    tape().onAnswer = std::move(onAnswer);
    tape().started = 0;
}

void HttpTape::replay() {
    dropWaiting();
    tape().mode = Tape::Mode::Replaying;
    tape().onAnswer = {};
    tape().started = 0;
}

void HttpTape::stop() {
    tape().mode = Tape::Mode::Off;
    tape().onAnswer = {};
    dropWaiting();
}

bool HttpTape::replaying() { return tape().mode == Tape::Mode::Replaying; }

long HttpTape::started() { return tape().started; }

std::optional<std::string> HttpTape::deliver(const HttpTapeEntry& entry) {
    const std::string which = "request " + std::to_string(entry.request);
    auto it = tape().waiting.find(entry.request);
    if (it == tape().waiting.end())
        return which + (entry.request > tape().started ? " was never started"
                                                       : " is not waiting for an answer");
    // On a mismatch the request stays in the map and can still be answered by a matching entry.
    if (it->second.post != entry.post || it->second.path != entry.path)
        return which + " is " + (it->second.post ? "POST " : "GET ") + it->second.path +
               ", recorded as " + (entry.post ? "POST " : "GET ") + entry.path;
    std::shared_ptr<detail::HttpAsyncState> state = std::move(it->second.state);
    tape().waiting.erase(it);
    std::function<void(const HttpResult&)> cb;
    {
        // The callback is taken out under the lock but runs after its release, so it can use its
        // own request again. By then delivered is set and done() is true.
        std::lock_guard lock(state->mutex);
        if (state->cancelled) return which + " was cancelled";
        cb.swap(state->onDone);
    }
    state->result = entry.result;
    state->delivered = true;
    if (cb) cb(*state->result);
    return std::nullopt;
}

std::optional<HttpRequest> HttpTape::start(bool post, const std::string& url,
                                           std::function<void(const HttpResult&)>& onDone) {
    Tape& t = tape();
    if (t.mode == Tape::Mode::Off) return std::nullopt;
    // The number is used up even if the address cannot be parsed or the request is cancelled
    // later.
    const long n = ++t.started;
    std::string path = pathOf(url);
    if (t.mode == Tape::Mode::Replaying) {
        auto state = std::make_shared<detail::HttpAsyncState>();
        state->onDone = std::move(onDone);
        std::erase_if(t.waiting, [](const auto& w) { return w.second.state->isCancelled(); });
        t.waiting[n] = {state, post, std::move(path)};
        return HttpRequest(std::move(state));
    }
    // Recording: the answer goes on tape just before the game's callback sees it.
    onDone = [n, post, path = std::move(path), cb = std::move(onDone)](const HttpResult& r) {
        // The mode is looked at again when the answer comes, because the recording may have been
        // stopped since the request started.
        if (tape().mode == Tape::Mode::Recording && tape().onAnswer) {
            try {
                tape().onAnswer(HttpTapeEntry{n, post, path, r});
            } catch (const std::exception& e) {
                // The game still gets its answer; only the recording lacks it.
                Log::write("HTTP 回答未能录下：", e.what());
            }
        }
        if (cb) cb(r);
    };
    return std::nullopt;
}

}  // namespace sd
