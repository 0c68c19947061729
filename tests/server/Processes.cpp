/*
 * Starts, watches and stops the real programs the tests need, a board server and a Redis, along
 * with their temporary directories, ports and output files. ChildProcess owns one forked process
 * and reaps it. BoardProcess and RedisProcess each build a command line, hand it to a ChildProcess
 * and poll until the program answers, or throw with what is known of the failure. Their output,
 * port files and data lie in a TempDir, which has to outlive them because its destructor deletes
 * everything inside.
 */
#include "Processes.h"

#include <fcntl.h>
#include <hiredis.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace sd::board::test {

using namespace std::chrono_literals;

namespace {
// A server that refuses a body may close while the client still writes: that must come
// back to the test as an error, not end the test process.
const bool kIgnoreSigpipe = [] {
    ::signal(SIGPIPE, SIG_IGN);
    // The value is of no interest; it lets the lambda run as an initialiser, before any test
    // starts.
    return true;
}();
}  // namespace

// Returns the first match in PATH order, or an empty string when there is none, which callers take
// as "not installed".
std::string findInPath(const std::string& exe) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // Searched last, so PATH wins. Servers are often installed in /usr/sbin, which an ordinary
    // user's PATH may lack.
    dirs += ":/usr/sbin:/usr/bin";
    std::stringstream ss(dirs);
    std::string d;
    while (std::getline(ss, d, ':')) {
        if (d.empty()) continue;
        std::string p = d + "/" + exe;
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

namespace {

// True once Redis answers PING with a status. An error reply, as sent while data is loading,
// counts as not ready, and so does no reply within 200 ms.
bool redisAnswers(int port) {
    timeval tv{0, 200000};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, tv);
    bool ok = false;
    if (c && !c->err) {
        auto* r = static_cast<redisReply*>(redisCommand(c, "PING"));
        ok = r && r->type == REDIS_REPLY_STATUS;
        if (r) freeReplyObject(r);
    }
    // A context whose connection failed is still allocated and has to be freed too.
    if (c) redisFree(c);
    return ok;
}

// Answers anything at all (a Redis still loading its data answers PING with an error).
bool redisListens(int port) {
    timeval tv{0, 200000};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, tv);
    bool ok = false;
    if (c && !c->err) {
        auto* r = static_cast<redisReply*>(redisCommand(c, "PING"));
        ok = r != nullptr;
        if (r) freeReplyObject(r);
    }
    if (c) redisFree(c);
    return ok;
}

}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/sd-board-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so the real path is known only afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// A file that does not exist reads as an empty string. The wait for the port file in BoardProcess
// relies on this.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(s);
        throw std::runtime_error("no free port");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outPath,
                           const std::string& errPath) {
    // Built before the fork, because allocating memory is not allowed in the child. The pointers
    // lead into argv, which stays in place until execv.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Appending keeps earlier output when a program is started again on the same files, as Redis
    // is. The descriptors close on exec, but their copies made by dup2 stay open as 1 and 2.
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // The child dies with the test process, even when the test crashes and no
        // destructor runs. Only async-signal-safe calls from here on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, its death signal will never come. A changed
        // parent id reveals that, and the child leaves.
        if (::getppid() != parent) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    // Tested after both files are closed, so a failed fork leaks nothing. A program that cannot be
    // executed does not throw here; it shows up as exit status 127.
    if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() {
    if (running()) signalAndWait(SIGKILL);
}

// Also reaps a child that has ended: its status is kept and pid_ becomes -1, so no later call can
// signal a process that has since been given the same id.
bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    pid_t r = ::waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

int ChildProcess::wait() {
    if (pid_ > 0) {
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
    return status_;
}

// For a child already reaped no signal is sent and the stored status is returned. Otherwise it
// blocks until the child is gone, so a signal the child ignores would hang the test.
int ChildProcess::signalAndWait(int sig) {
    if (pid_ > 0) {
        ::kill(pid_, sig);
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
    return status_;
}

BoardProcess::BoardProcess(const TempDir& dir, std::vector<std::string> args) {
    static int serial = 0;
    // Every start gets its own file names. After a restart in the same directory, an old port file
    // would otherwise be taken for the new server's port.
    std::string tag = std::to_string(++serial);
    errPath_ = dir.file("board" + tag + ".err");
    outPath_ = dir.file("board" + tag + ".out");
    std::string portFile = dir.file("board" + tag + ".port");
    // With port 0 the system picks a free port, and the server reports it through the port file.
    std::vector<std::string> argv = {SD_BOARD_EXE, "--bind",      "127.0.0.1", "--port",
                                     "0",          "--port-file", portFile};
    // Compares whole arguments, so a flag has to stand apart from its value: "--db", path.
    auto given = [&](const char* flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    tls_ = given("--cert");
    if (!given("--db") && !given("--redis"))
        argv.insert(argv.end(), {"--db", dir.file("board.db")});
    // Small and quick to stop unless the test says otherwise.
    if (!given("--threads")) argv.insert(argv.end(), {"--threads", "32"});
    if (!given("--keep-alive")) argv.insert(argv.end(), {"--keep-alive", "1"});
    argv.insert(argv.end(), args.begin(), args.end());
    child_ = std::make_unique<ChildProcess>(argv, outPath_, errPath_);

    // One limit of 15 s for both waits, first for the port and then for an answer.
    auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        // Checked on every turn, so a server that refuses its arguments or data fails the test at
        // once, with its stderr in the exception.
        if (!child_->running())
            throw std::runtime_error("sectordrift-board exited early: " + stderrText());
        std::string p = readFile(portFile);
        if (!p.empty()) {
            port_ = std::stoi(p);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (port_ == 0) throw std::runtime_error("sectordrift-board did not start: " + stderrText());
    while (std::chrono::steady_clock::now() < deadline) {
        auto c = client();
        // While the server cannot be reached the result is empty, which simply means another try.
        if (auto res = c->Get("/healthz"); res && res->status == 200) return;
        std::this_thread::sleep_for(5ms);
    }
    throw std::runtime_error("sectordrift-board does not answer: " + stderrText());
}

// Destroying child_ sends SIGKILL if the server still runs. A test that needs a clean exit has to
// call stop() first.
BoardProcess::~BoardProcess() = default;

std::unique_ptr<httplib::Client> BoardProcess::client() const {
    auto c = std::make_unique<httplib::Client>((tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") +
                                               std::to_string(port_));
    c->enable_server_certificate_verification(false);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(10, 0);
    c->set_url_encode(false);
    // httplib writes headers and body apart; without this Nagle waits for a delayed ACK.
    c->set_tcp_nodelay(true);  // targets are already encoded, as the game sends them
    return c;
}

// True only for exit status 0; a server ended by the signal itself counts as a failure.
bool BoardProcess::stop() {
    int status = child_->signalAndWait(SIGTERM);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BoardProcess::kill() {
    child_->signalAndWait(SIGKILL);
}

std::string BoardProcess::stderrText() const {
    return readFile(errPath_);
}
std::string BoardProcess::stdoutText() const {
    return readFile(outPath_);
}

bool RedisProcess::available() {
    return !findInPath("redis-server").empty();
}

RedisProcess::RedisProcess(const TempDir& dir) : dir_(dir.file("redis")) {
    std::filesystem::create_directories(dir_);
    // freePort() gives its port back before Redis binds it, so another process may get there
    // first. Each try takes a new port, and the fifth failure is passed on.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freePort();
        try {
            start();
            return;
        } catch (const std::exception&) {
            if (attempt == 4) throw;
        }
    }
}

RedisProcess::~RedisProcess() = default;

void RedisProcess::start(const std::vector<std::string>& extra, bool waitForData) {
    // Each write is synced to the append-only file before Redis answers it, so SIGKILL loses no
    // write that was answered. Snapshots are switched off, which leaves that file as the only
    // copy.
    std::vector<std::string> argv = {findInPath("redis-server"),
                                     "--port",
                                     std::to_string(port_),
                                     "--bind",
                                     "127.0.0.1",
                                     "--dir",
                                     dir_,
                                     "--appendonly",
                                     "yes",
                                     "--appendfsync",
                                     "always",
                                     "--save",
                                     "",
                                     "--daemonize",
                                     "no",
                                     "--protected-mode",
                                     "yes"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    child_ = std::make_unique<ChildProcess>(argv, dir_ + "/out.log", dir_ + "/err.log");
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!child_->running())
            throw std::runtime_error("redis-server exited: " + readFile(dir_ + "/out.log"));
        // While data is loading, a test may want to go on as soon as Redis replies with anything,
        // errors included.
        if (waitForData ? redisAnswers(port_) : redisListens(port_)) return;
        std::this_thread::sleep_for(5ms);
    }
    throw std::runtime_error("redis-server does not answer");
}

void RedisProcess::kill() {
    child_->signalAndWait(SIGKILL);
}

void RedisProcess::restart(std::vector<std::string> extra, bool waitForData) {
    // The old process must be gone first. start() launches the new one before it drops the old
    // ChildProcess, and the two would compete for the same port and data. Since both stay the
    // same, clients find Redis again where it was.
    if (child_->running()) child_->signalAndWait(SIGKILL);
    start(extra, waitForData);
}

// A stopped Redis keeps its port and connections but answers nothing. running() still says true,
// as waitpid is not asked to report stops, and SIGKILL still ends it.
void RedisProcess::pause() {
    ::kill(child_->pid(), SIGSTOP);
}

void RedisProcess::resume() {
    ::kill(child_->pid(), SIGCONT);
}

long BoardProcess::residentKb() const {
    std::string status = readFile("/proc/" + std::to_string(child_->pid()) + "/status");
    // The line reads like "VmRSS:   5120 kB". Skipping the six characters of the label leaves a
    // number, and stol stops at the unit, giving 5120. For a server that has exited there is no
    // such line and the result is 0.
    auto at = status.find("VmRSS:");
    return at == std::string::npos ? 0 : std::stol(status.substr(at + 6));
}

}  // namespace sd::board::test
