#pragma once
// Puts the answers of asynchronous HTTP requests on tape and plays them back, so a recorded
// session replays with the same answers at the same frames although no server is asked.
//
//   HttpTape::record([](const HttpTapeEntry& e) { file << e.request << e.result.body; });
//   // every answer an asynchronous request gets (a failure too) is handed over on the main
//   // thread just before its callback runs; requests are numbered from 1 in the order they start
//   HttpTape::replay();
//   // no asynchronous request goes out any more; each waits for its answer:
//   HttpTape::deliver(3, recordedResult);  // request 3's callback runs now
//   HttpTape::stop();  // back to the network; requests still waiting for a replayed answer are cancelled
//
// Blocking requests (tools, tests) are never taped.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/HttpClient.h"

namespace sd {

struct HttpTapeEntry {
    long request = 0;   // 1 for the first asynchronous request since record() or replay()
    bool post = false;
    std::string path;   // the address's path, without host and query (never a query's secrets)
    HttpResult result;  // what the callback got
};

class HttpTape {
public:
    /// Hands every answer delivered from now on to `onAnswer` (main thread).
    static void record(std::function<void(const HttpTapeEntry&)> onAnswer);
    /// Keeps asynchronous requests off the network; they wait for deliver().
    static void replay();
    /// Back to the network: stops recording, cancels requests waiting for a replayed answer.
    static void stop();
    static bool replaying();

    /// Replaying: hands `entry.result` to request `entry.request` now (its callback runs, on
    /// the main thread). Nothing when it did; else why not: no such request waits (not started,
    /// cancelled, answered already) or it was started with another method or path.
    static std::optional<std::string> deliver(const HttpTapeEntry& entry);
    /// Asynchronous requests started since record() or replay().
    static long started();

private:
    friend class HttpClient;
    // Every asynchronous request starts here first: replaying, it gets a handle that waits
    // for deliver() (and nothing goes out); recording, `onDone` is wrapped to put the answer
    // on tape. Nothing when the request goes out as usual.
    static std::optional<HttpRequest> start(bool post, const std::string& url,
                                            std::function<void(const HttpResult&)>& onDone);
};

}  // namespace sd
