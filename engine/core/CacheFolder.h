#pragma once
// The folder of one on-disk cache (rasterised art, synthesised sounds) and what every such
// cache keeps beside it: how many look-ups it answered from disk and how many it computed, and
// whether a failed write was already reported (once per folder, not once per entry). Entries
// are written through CacheFile. Safe to use from several threads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace sd {

class CacheFolder {
public:
    /// `writeFailure` is logged, with the folder, the first time an entry cannot be written.
    explicit CacheFolder(std::string writeFailure) : writeFailure_(std::move(writeFailure)) {}

    /// Empty: no cache (every look-up computes).
    void set(std::filesystem::path folder);
    std::filesystem::path get() const;

    /// CacheFile::write into this folder; a failure is logged once per set(). True when the
    /// entry is now on disk.
    bool write(const std::filesystem::path& file, const void* head, std::size_t headSize,
               const void* body, std::size_t bodySize);

    void countHit() { ++hits_; }
    void countMiss() { ++misses_; }
    int hits() const { return hits_.load(); }
    int misses() const { return misses_.load(); }

    /// FNV-1a over `n` bytes, continuing from `h` (start with kHashSeed): the entries' keys.
    static constexpr std::uint64_t kHashSeed = 14695981039346656037ull;
    static std::uint64_t hash(std::uint64_t h, const void* data, std::size_t n);

private:
    const std::string writeFailure_;
    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    bool warned_ = false;
    std::atomic<int> hits_{0}, misses_{0};
};

}  // namespace sd
