/*
 * Request threads append to their own buffers through write(); a background thread calls flush()
 * to collect them all, and both hand the text to writeOut(), where fileMutex_ keeps each block
 * whole. No file write happens under a buffer's lock, so a slow disk does not hold up a thread
 * that is only appending.
 */
#include "server/AccessLog.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <unordered_map>

namespace sd::board {
namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}

AccessLog::AccessLog(const std::string& target) {
    static std::atomic<std::uint64_t> serials{0};
    // Numbers are not reused, as addresses can be, so a buffer a thread still keeps from a
    // destroyed log is not taken for a new log's.
    serial_ = ++serials;
    if (target.empty() || target == "off") return;
    if (target == "-") {
        out_ = stdout;
    } else {
        out_ = std::fopen(target.c_str(), "ae");
        if (!out_) throw std::runtime_error("--access-log：无法打开 " + target);
        ownsFile_ = true;
    }
    flusher_ = std::thread([this] {
        std::unique_lock lock(stopMutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::milliseconds(500));
            lock.unlock();
            flush();
            lock.lock();
        }
    });
}

AccessLog::~AccessLog() {
    if (!out_) return;
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    flusher_.join();
    // Picks up the lines added since the flusher's last round; the file may close only after this.
    flush();
    if (ownsFile_) std::fclose(out_);
}

AccessLog::ThreadBuffer& AccessLog::mine() {
    // A thread may serve more than one log over its life (tests): one buffer per log.
    thread_local std::unordered_map<std::uint64_t, std::shared_ptr<ThreadBuffer>> own;
    auto& b = own[serial_];
    if (!b) {
        b = std::make_shared<ThreadBuffer>();
        b->lines.reserve(kBufferBytes + 256);
        std::lock_guard lock(buffersMutex_);
        buffers_.push_back(b);
    }
    return *b;
}

void AccessLog::write(std::string_view line) {
    if (!out_) return;
    ThreadBuffer& b = mine();
    std::string full;
    {
        std::lock_guard lock(b.mutex);
        b.lines.append(line);
        b.lines += '\n';
        if (b.lines.size() < kBufferBytes) return;
        // The swap hands the thread an empty buffer with its room already reserved, and the full
        // one is written after the lock is released.
        full.reserve(kBufferBytes + 256);
        full.swap(b.lines);
    }
    writeOut(full);
}

void AccessLog::flush() {
    if (!out_) return;
    std::vector<std::shared_ptr<ThreadBuffer>> all;
    {
        std::lock_guard lock(buffersMutex_);
        all = buffers_;
    }
    std::string lines;
    for (auto& b : all) {
        std::lock_guard lock(b->mutex);
        lines += b->lines;
        b->lines.clear();
    }
    writeOut(lines);
}

void AccessLog::writeOut(std::string& lines) {
    if (lines.empty()) return;
    std::lock_guard lock(fileMutex_);
    std::fwrite(lines.data(), 1, lines.size(), out_);
    std::fflush(out_);
}

}  // namespace sd::board
