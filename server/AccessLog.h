#pragma once
// The server's access log: one line per request (time, client address, method, path,
// HTTP status, answer code, duration). Only the path is written, never the query or the
// body, so tokens never reach the log. Each request thread gathers its lines in a buffer of
// its own, so threads never wait on each other to log; a buffer is written out once 64 KiB
// have gathered, and every buffer at least every half second, so logging costs no system
// call per request. Lines of different threads may therefore appear out of order by up to
// that half second (each carries its time).
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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
    /// Writes out what every thread has gathered.
    void flush();

private:
    struct ThreadBuffer {
        std::mutex mutex;  // taken by its thread, and by flush() now and then
        std::string lines;
    };
    ThreadBuffer& mine();
    void writeOut(std::string& lines);

    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::uint64_t serial_ = 0;  // tells this log's thread buffers from another's
    std::mutex buffersMutex_;
    std::vector<std::shared_ptr<ThreadBuffer>> buffers_;
    std::mutex fileMutex_;
    std::mutex stopMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread flusher_;
};

}  // namespace sd::board
