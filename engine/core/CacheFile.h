#pragma once
// One entry of an on-disk cache (rasterised art, synthesised sounds): a header and a body
// written through a temporary file that is renamed into place, so a reader never sees half an
// entry. No flush to disk: an entry lost in a crash is only computed again.
#include <cstddef>
#include <filesystem>

namespace sd {

class CacheFile {
public:
    /// Creates `file`'s folder and replaces `file` with `headSize` bytes of `head` followed by
    /// `bodySize` bytes of `body`. False (and no file left behind) when anything fails.
    static bool write(const std::filesystem::path& file, const void* head, std::size_t headSize,
                      const void* body, std::size_t bodySize);
};

}  // namespace sd
