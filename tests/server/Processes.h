#pragma once
// Test helpers that run real processes: a temporary folder, the leaderboard server
// (sectordrift-board) on a free loopback port, and a private redis-server (append-only
// file with fsync always) in a folder of its own. Processes are started without a shell
// and stopped (SIGTERM) or killed (SIGKILL) by their pid.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace httplib {
class Client;
}

namespace sd::board::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Reads a whole file ("" when missing).
std::string readFile(const std::string& path);
/// A loopback port that was free a moment ago.
int freePort();

/// A child process with its output in files.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& outPath,
                 const std::string& errPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running();
    /// Waits for the exit; returns the wait status.
    int wait();
    /// Sends the signal and waits for the exit; returns the wait status.
    int signalAndWait(int sig);
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

class BoardProcess {
public:
    /// Starts the server with `args` (a --db or --redis among them, or the default db in
    /// `dir`) on a free port and waits until /healthz answers; throws otherwise. With --cert
    /// among the args, its client speaks HTTPS (without checking the certificate).
    BoardProcess(const TempDir& dir, std::vector<std::string> args);
    ~BoardProcess();

    int port() const { return port_; }
    pid_t pid() const { return child_->pid(); }
    /// Resident memory of the process in KiB (0 when unknown).
    long residentKb() const;
    std::unique_ptr<httplib::Client> client() const;
    /// SIGTERM: the graceful way. Returns true when it exited with status 0.
    bool stop();
    /// SIGKILL: the crash.
    void kill();
    std::string stderrText() const;
    std::string stdoutText() const;

private:
    std::string errPath_, outPath_;
    std::unique_ptr<ChildProcess> child_;
    int port_ = 0;
    bool tls_ = false;
};

/// The full path of a program found on PATH, or "".
std::string findInPath(const std::string& exe);

class RedisProcess {
public:
    /// Starts redis-server in its own folder of `dir`; waits until it answers PING.
    explicit RedisProcess(const TempDir& dir);
    ~RedisProcess();
    /// Whether redis-server can be found (tests skip without it).
    static bool available();

    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    void kill();
    /// Starts it again on the same folder and port (replaying its append-only file), with
    /// extra redis-server flags; `waitForData` false returns as soon as it answers at all
    /// (while it may still be loading).
    void restart(std::vector<std::string> extra = {}, bool waitForData = true);
    /// SIGSTOP and SIGCONT: a Redis that stalls and then resumes.
    void pause();
    void resume();

private:
    void start(const std::vector<std::string>& extra = {}, bool waitForData = true);
    std::string dir_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> child_;
};

}  // namespace sd::board::test
