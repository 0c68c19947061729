/*
 * Keeps a cache's folder path and its once-only warning flag under one mutex, hands entry writes
 * to CacheFile and hashes key bytes.
 */
#include "engine/core/CacheFolder.h"

#include "engine/core/CacheFile.h"
#include "engine/core/Log.h"

namespace sd {

void CacheFolder::set(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
    warned_ = false;
}

std::filesystem::path CacheFolder::get() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

bool CacheFolder::write(const std::filesystem::path& file, const void* head, std::size_t headSize,
                        const void* body, std::size_t bodySize) {
    // The disk work runs before the mutex is taken, so a slow write does not hold up get() in
    // other threads.
    if (CacheFile::write(file, head, headSize, body, bodySize)) return true;
    std::lock_guard lock(mutex_);
    if (!warned_) {
        warned_ = true;
        Log::write(writeFailure_, folder_.string());
    }
    return false;
}

// Feeding a result back in as h chains several fields, so their order changes the key.
std::uint64_t CacheFolder::hash(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace sd
