#include "server/AccessLog.h"

#include <chrono>
#include <stdexcept>

namespace sd::board {

AccessLog::AccessLog(const std::string& target) {
    if (target.empty() || target == "off") return;
    if (target == "-") {
        out_ = stdout;
    } else {
        out_ = std::fopen(target.c_str(), "ae");
        if (!out_) throw std::runtime_error("--access-log：无法打开 " + target);
        ownsFile_ = true;
    }
    buffer_.reserve(1 << 16);
    flusher_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::milliseconds(500));
            flushLocked();
        }
    });
}

AccessLog::~AccessLog() {
    if (!out_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    flusher_.join();
    flushLocked();
    if (ownsFile_) std::fclose(out_);
}

void AccessLog::write(std::string_view line) {
    if (!out_) return;
    std::lock_guard lock(mutex_);
    buffer_.append(line);
    buffer_ += '\n';
    if (buffer_.size() >= (1 << 16)) flushLocked();
}

void AccessLog::flush() {
    if (!out_) return;
    std::lock_guard lock(mutex_);
    flushLocked();
}

void AccessLog::flushLocked() {
    if (buffer_.empty()) return;
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    std::fflush(out_);
    buffer_.clear();
}

}  // namespace sd::board
