#pragma once
// The server's access log: one line per request (time, client address, method, path,
// HTTP status, answer code, duration). Only the path is written, never the query or the
// body, so tokens never reach the log. Lines are buffered and written at least every half
// second, and whenever 64 KiB have gathered, so logging costs no system call per request.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace sd::board {

class AccessLog {
public:
    /// "-" writes to standard output, "off" (or empty) writes nothing, anything else is a
    /// file appended to. Throws std::runtime_error when the file cannot be opened.
    explicit AccessLog(const std::string& target);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    bool enabled() const { return out_ != nullptr; }
    /// Adds one line (the newline is added here).
    void write(std::string_view line);
    void flush();

private:
    void flushLocked();

    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::mutex mutex_;
    std::string buffer_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread flusher_;
};

}  // namespace sd::board
