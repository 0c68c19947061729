#pragma once
// The leaderboard's HTTP front: an event-driven HTTP/1.1 server (Boost.Beast over Asio, plain
// or TLS) that holds many connections on a few threads and stays answerable under slow,
// idle and oversized clients:
//  - a request must arrive whole within `timeoutSeconds` of its first byte (the deadline
//    does not restart with each byte), and an idle keep-alive connection is closed after
//    `keepAliveSeconds`;
//  - connections are capped in total and per client address; a connection over a cap gets
//    a short refusal and is closed;
//  - the header is capped in bytes and in lines, the body at `maxBodyBytes` (bodies up to
//    64 KiB are read and refused, so the client can read why; longer ones close the
//    connection);
//  - pipelined requests are answered one after another, in order;
//  - answers are always whole (no range requests); HEAD is answered like GET, without a body;
//  - cross-origin requests (a web build of the game on its own site) get Access-Control
//    headers only when their Origin is one of `allowedOrigins`; a preflight OPTIONS from
//    such an origin is answered 204, and from any other origin as before (405), without them.
// Each event thread runs a loop of its own, and a connection stays on the loop it was
// accepted onto. Reads from a store in memory (SQLite) are answered there at once; reads
// from Redis, and score uploads, go through that loop's store lane and are answered on the
// same thread, without holding a thread while they wait. What is left (registrations, and
// everything on a store without lanes) runs on a pool of blocking threads. An access-log line
// is written per request, also for requests that could not be read. run() blocks; stop()
// may come from any thread: it stops accepting, closes idle connections and lets requests
// in flight finish.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace sd::board {

class AccessLog;
class BoardService;

struct HttpOptions {
    std::string bind = "127.0.0.1";
    int port = 47600;      // 0: any free port (see port())
    int threads = 64;      // blocking threads for requests that may block on storage
    // Event threads; 0: one per core, at most kDefaultIoThreads. More threads than that
    // cost more than they give on this kind of load (each answer is a few microseconds of
    // work): the threads spend their time going to sleep and waking up, and each Redis
    // connection (one per thread) carries fewer commands per round trip.
    int ioThreads = 0;
    static constexpr unsigned kDefaultIoThreads = 4;
    int timeoutSeconds = 5;    // whole-request deadline, and the deadline of each answer
    int keepAliveSeconds = 5;  // how long an idle connection is kept open
    int maxConnections = 10000;
    int maxConnectionsPerAddress = 64;
    std::size_t maxHeaderBytes = 8192;
    std::size_t maxHeaderLines = 64;
    std::string certPath;  // both set: HTTPS
    std::string keyPath;
    std::size_t maxBodyBytes = 1024;
    // Answer reads on the event threads (the store answers them from memory). Off for a
    // store that reads over the network and has no lanes.
    bool inlineReads = true;
    // Client address taken from X-Real-IP when the connection comes from this address (the
    // reverse proxy in front); empty: never.
    std::string trustedProxy;
    // Origins ("https://host[:port]") whose pages may read the answers; empty: none, and no
    // answer carries an Access-Control header.
    std::vector<std::string> allowedOrigins;
};

class BoardHttpServer {
public:
    /// Creates the server and binds its port. Throws std::runtime_error (bad certificate,
    /// port in use).
    BoardHttpServer(BoardService& service, AccessLog& log, const HttpOptions& options);
    ~BoardHttpServer();
    BoardHttpServer(const BoardHttpServer&) = delete;
    BoardHttpServer& operator=(const BoardHttpServer&) = delete;

    int port() const;
    bool tls() const;
    /// Serves until stop(); returns false if the server failed.
    bool run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd::board
