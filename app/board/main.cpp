// sectordrift-board: the leaderboard server. Reads its flags, opens the store (SQLite by
// default, Redis with --redis), serves HTTP until SIGTERM or SIGINT, then lets requests in
// flight finish and closes the store.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "server/AccessLog.h"
#include "server/BoardHttpServer.h"
#include "server/BoardService.h"
#include "server/CrossOrigin.h"
#include "server/RedisBoardStore.h"
#include "server/SqliteBoardStore.h"

namespace {

// Picks the first base folder that applies: XDG_DATA_HOME, then .local/share under HOME, then the
// current directory. A variable that is set but empty counts as unset. With HOME=/home/u and no
// XDG_DATA_HOME the result is /home/u/.local/share/SectorDrift/board.db. Only the path is built
// here; main creates the folder, and only when SQLite is used.
std::string defaultDbPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = ".";
    return (base / "SectorDrift" / "board.db").string();
}

// Writes a temporary file beside the target and renames it over the target, so a script polling
// for the path finds the old file or the new one, not one half written. Staying in the same folder
// keeps the rename within one file system. Failures are thrown and end the start through main's
// catch.
void writePortFile(const std::string& path, int port) {
    std::string tmp = path + ".tmp";
    {
        // The block ends the stream's life, and so flushes and closes it, before the rename; an
        // earlier rename could publish a file whose text is still in the buffer.
        std::ofstream f(tmp, std::ios::trunc);
        f << port << '\n';
        if (!f) throw std::runtime_error("--port-file：无法写入 " + path);
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sd::board;

    // Signals are taken by sigwait below; block them before any thread starts so that
    // every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With the signal ignored, writing to a connection the client has closed fails with an error
    // on that write, where the default action would end the whole server.
    signal(SIGPIPE, SIG_IGN);
    // Every open connection is a descriptor: allow as many as the system lets us.
    if (rlimit lim{}; getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        // A process may raise its soft limit up to the hard one without privileges. The result is
        // not checked: if the call fails, the server carries on with the limit it had.
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }

    CLI::App app{"Sector Drift 排行榜服务 (the leaderboard server)"};
    // CLI11 keeps references to these variables and writes them only for options that were given,
    // so their initial values are the defaults. capture_default_str copies the value into the help
    // text when it is called, so a default has to be set before its option is declared.
    HttpOptions http;
    std::string db = defaultDbPath(), redisUrl, redisPrefix = "sectordrift:", portFile;
    std::string accessLog = "-";
    BoardService::Options service;
    app.add_option("--bind", http.bind, "address to listen on")->capture_default_str();
    // With 0 the real number is known only once the server exists, which is why the port file and
    // the start message use server.port() and not http.port.
    app.add_option("--port", http.port, "port to listen on (0: any free port)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--port-file", portFile, "write the port listened on to this file");
    auto* dbOpt = app.add_option("--db", db, "SQLite file of the board")->capture_default_str();
    std::string sqliteSync = "full";
    app.add_option("--sqlite-sync", sqliteSync,
                   "when an SQLite write is answered: full = once it is on disk (survives a "
                   "power cut); normal = once the operating system has it (survives the server "
                   "being killed, not a power cut or a crash of the machine)")
        ->check(CLI::IsMember({"full", "normal"}))
        ->capture_default_str();
    // Giving both --db and --redis is a parse error. The exclusion compares the two flags only;
    // SD_BOARD_REDIS is read after parsing.
    app.add_option("--redis", redisUrl,
                   "use a shared Redis instead: redis://[:password@]host[:port][/db] "
                   "(or set SD_BOARD_REDIS, which keeps a password out of the process list)")
        ->excludes(dbOpt);
    app.add_option("--redis-prefix", redisPrefix, "key prefix in Redis")->capture_default_str();
    RedisBoardStore::Options redisOptions;
    app.add_option("--redis-connections", redisOptions.maxConnections,
                   "pipelined connections to Redis")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--redis-timeout-ms", redisOptions.timeoutMs,
                   "milliseconds a Redis reply may take before the connection counts as lost")
        ->check(CLI::Range(50, 60000))
        ->capture_default_str();
    app.add_option("--redis-cached-names", redisOptions.cachedNames,
                   "look-ups each event thread keeps while the board does not change (0: none)")
        ->check(CLI::Range(0, 10000000))
        ->capture_default_str();
    app.add_option("--redis-load-wait", redisOptions.loadWaitSeconds,
                   "seconds to wait at start for a Redis still loading its data")
        ->check(CLI::Range(0, 3600))
        ->capture_default_str();
    app.add_option("--threads", http.threads,
                   "blocking threads for requests that may wait on storage (SQLite writes, registrations)")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    app.add_option("--io-threads", http.ioThreads,
                   "event threads that read and answer connections (0: one per core, at most 4)")
        ->check(CLI::Range(0, 256))
        ->capture_default_str();
    app.add_option("--timeout", http.timeoutSeconds,
                   "seconds a request may take to arrive whole (from its first byte), and an "
                   "answer to be sent")
        ->check(CLI::Range(1, 300))
        ->capture_default_str();
    app.add_option("--keep-alive", http.keepAliveSeconds, "seconds an idle connection stays open")
        ->check(CLI::Range(1, 300))
        ->capture_default_str();
    app.add_option("--max-connections", http.maxConnections,
                   "connections open at once in total (0: no limit)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    app.add_option("--max-connections-per-address", http.maxConnectionsPerAddress,
                   "connections open at once from one client address (0: no limit)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    // The upper bound, 1 << 20, is 1,048,576 bytes.
    app.add_option("--max-header-bytes", http.maxHeaderBytes, "bytes of a request's header")
        ->check(CLI::Range(512, 1 << 20))
        ->capture_default_str();
    app.add_option("--max-header-lines", http.maxHeaderLines, "lines of a request's header")
        ->check(CLI::Range(4, 10000))
        ->capture_default_str();
    app.add_option("--trusted-proxy", http.trustedProxy,
                   "address of the reverse proxy in front: its X-Real-IP header names the client "
                   "(for rate limits and the log)");
    // The environment variable is consulted only when the flag is absent, so the two lists are not
    // merged.
    app.add_option("--allow-origin", http.allowedOrigins,
                   "a web page origin (https://host[:port]) whose requests may read the answers "
                   "(the web build of the game); may be given more than once, or comma-separated "
                   "in SD_BOARD_ALLOW_ORIGIN. Default: none, no cross-origin headers")
        ->envname("SD_BOARD_ALLOW_ORIGIN")
        ->delimiter(',')
        ->check([](const std::string& v) -> std::string {
            // A CLI11 check accepts by returning an empty string and rejects by returning the
            // error text. Only whether normalize succeeds matters here: the option keeps the
            // origin as it was typed.
            if (CrossOrigin::normalize(v)) return {};
            return "not a web origin (http[s]://host[:port], no path): " + v;
        });
    auto* cert = app.add_option("--cert", http.certPath, "TLS certificate (PEM); needs --key")
                     ->check(CLI::ExistingFile);
    auto* key = app.add_option("--key", http.keyPath, "TLS private key (PEM); needs --cert")
                    ->check(CLI::ExistingFile);
    // The two options require each other, so after parsing both paths are set or both are empty.
    cert->needs(key);
    key->needs(cert);
    app.add_flag("--allow-unsigned-scores", service.allowUnsignedScores,
                 "accept score uploads without a token (old clients)");
    app.add_option("--write-rate", service.writes.rate,
                   "writes per second per address (0: no limit)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--write-burst", service.writes.burst, "writes at once per address")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--read-rate", service.reads.rate, "reads per second per address (0: no limit)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--read-burst", service.reads.burst, "reads at once per address")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--access-log", accessLog, "access log: - (standard output), off, or a file")
        ->capture_default_str();
    // The macro returns from main on --help or a bad option, before any store is opened or file
    // written.
    CLI11_PARSE(app, argc, argv);

    try {
        std::unique_ptr<BoardStore> store;
        // The environment is asked only when --redis is absent. If the variable is unset or empty
        // too, redisUrl stays empty and SQLite is chosen.
        if (redisUrl.empty()) {
            if (const char* env = std::getenv("SD_BOARD_REDIS")) redisUrl = env;
        }
        if (!redisUrl.empty()) {
            RedisBoardStore::Options o = redisOptions;
            o.url = redisUrl;
            o.keyPrefix = redisPrefix;
            store = std::make_unique<RedisBoardStore>(o);
            http.inlineReads = false;  // every read is a trip to Redis
        } else {
            // SQLite does not create missing folders. A bare name such as board.db has an empty
            // parent path, and then there is nothing to create.
            auto parent = std::filesystem::path(db).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent);
            SqliteBoardStore::Options o;
            o.path = db;
            // The IsMember check lets only "full" and "normal" through, so false here means
            // "normal".
            o.syncToDisk = sqliteSync == "full";
            store = std::make_unique<SqliteBoardStore>(o);
        }
        // Each object is built from those before it, and locals are destroyed in reverse order, so
        // the server goes before the service, the log and the store it works with.
        AccessLog log(accessLog);
        BoardService board(*store, service);
        BoardHttpServer server(board, log, http);
        // Comes after the server is built, when port() has its number; a start that fails earlier
        // writes no port file.
        if (!portFile.empty()) writePortFile(portFile, server.port());

        sd::Log::write("排行榜服务已启动：", server.tls() ? "https://" : "http://", http.bind, ":",
                       server.port(), "（", store->kind(), "，", store->size(), " 名宇航员）");
        // run() gets a thread of its own because the main thread has to wait for the signal.
        std::thread serving([&] {
            if (!server.run()) sd::Log::write("排行榜服务意外停止");
            // The signal must go to the process: raise() would leave it pending on this thread
            // alone, where the main thread's sigwait cannot take it. After an ordinary stop this
            // line still runs, but SIGTERM is blocked in every thread, so it stays pending and
            // does not cut the shutdown short.
            kill(getpid(), SIGTERM);  // wakes the sigwait below if serving ended on its own
        });
        int sig = 0;
        // Returns for SIGTERM, SIGINT or the serving thread's own signal; all three take the same
        // way out, so sig is not looked at.
        sigwait(&stopSignals, &sig);
        sd::Log::write("收到停止信号，正在完成进行中的请求");
        // The order matters: stop() makes run() return, join() waits until it has, and only then
        // is the store closed, since requests being finished may still need it. The log is flushed
        // last, after the requests that write to it.
        server.stop();
        serving.join();
        store->close();
        log.flush();
        sd::Log::write("排行榜服务已停止");
    } catch (const std::exception& e) {
        sd::Log::write("排行榜服务无法启动：", e.what());
        return 1;
    }
    return 0;
}
