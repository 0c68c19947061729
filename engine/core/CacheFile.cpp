/*
 * Writes one header-and-body file by filling a sibling file in the same folder and renaming it
 * over the target; a single error code gathers the failures and decides between success and
 * clean-up.
 */
#include "engine/core/CacheFile.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace sd {

bool CacheFile::write(const std::filesystem::path& file, const void* head, std::size_t headSize,
                      const void* body, std::size_t bodySize) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path tmp =
        file.string() + ".tmp-" + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(head), static_cast<std::streamsize>(headSize));
        out.write(static_cast<const char*>(body), static_cast<std::streamsize>(bodySize));
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(tmp, file, ec);
    if (!ec) return true;
    // remove overwrites ec, so the result below is a plain false instead of a test of ec.
    std::filesystem::remove(tmp, ec);
    return false;
}

}  // namespace sd
