#pragma once
// The leaderboard's HTTP front: cpp-httplib (plain or TLS) tuned for many short requests
// (TCP_NODELAY, one pool thread per connection it serves, long keep-alive, short read and
// write time-outs), request bodies capped at 1 KiB, an access-log line per request, and
// every request handed to BoardService. run() blocks; stop() may come from any thread and
// lets requests in flight finish.
#include <memory>
#include <string>

namespace sd::board {

class AccessLog;
class BoardService;

struct HttpOptions {
    std::string bind = "127.0.0.1";
    int port = 47600;        // 0: any free port (see port())
    int threads = 128;       // at least the number of connections served at once
    int timeoutSeconds = 5;  // read and write time-out
    // How long an idle connection is kept open. Each one holds a pool thread, and an
    // orderly stop waits for idle connections to time out, so this is short.
    int keepAliveSeconds = 2;
    std::string certPath;  // both set: HTTPS
    std::string keyPath;
    std::size_t maxBodyBytes = 1024;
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
