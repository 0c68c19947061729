#pragma once
// The persistent data folder: where saves and the settings file live. By default
// ${XDG_DATA_HOME:-$HOME/.local/share}/SectorDrift; the --data-dir flag sets another one at
// start-up (setPath). The folder is created on demand, when the first file is written.
//
// Files are written atomically: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file, so an interrupted write leaves the old
// file as it was (never a half-written one).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace sd {

class DataFolder {
public:
    /// The folder from the environment: $XDG_DATA_HOME/SectorDrift when that is an absolute
    /// path, else $HOME/.local/share/SectorDrift.
    static std::filesystem::path defaultPath();
    /// The folder in use (defaultPath() until setPath is called).
    static std::filesystem::path path();
    /// The folder in use as text without a trailing slash, so that
    /// DataFolder::text() + "/SaveData_CountData.dat" is a file in it.
    static std::string text();
    /// Uses another folder from now on (the --data-dir flag); an empty path restores the default.
    static void setPath(std::filesystem::path folder);

    /// A file in the folder; a leading "/" in the name is allowed ("/SaveData_GameSet.dat").
    static std::filesystem::path file(std::string_view name);
    /// Creates the folder (and its parents) if needed.
    static Status ensureExists();

    /// Replaces the whole file atomically (temporary file, fsync, rename); creates the folder.
    static Status writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);
    /// The whole file; a missing file is a failure whose error says so.
    static Result<std::string> readFile(const std::filesystem::path& file);
    static bool exists(const std::filesystem::path& file);
};

}  // namespace sd
