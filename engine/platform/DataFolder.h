#pragma once
// The persistent data folder: where saves and the settings file live. By default
// ${XDG_DATA_HOME:-$HOME/.local/share}/SectorDrift; the --data-dir flag sets another one at
// start-up (setPath). The folder is created on demand, when the first file is written.
//
// Files are written atomically: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old file, so an interrupted write leaves the old
// file as it was (never a half-written one). Temporary names carry a random suffix and are
// opened with O_EXCL, so two writers (or a leftover of a killed process whose id came back)
// never share one; removeStaleTemps clears what interrupted writes left behind.
#include <filesystem>
#include <functional>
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

    // --- the steps of writeFileAtomic, for callers that keep backups or commit several files
    /// Writes the bytes to a new temporary file beside `file` (".<name>.tmp-<random>"), flushed
    /// and closed; `tmp` is its path. Nothing is left behind on failure. The status's code()
    /// is the system error (ENOSPC for a full disk, EROFS or EACCES for a read-only folder).
    static Status writeTemp(const std::filesystem::path& file, std::string_view bytes,
                            std::filesystem::path& tmp);
    /// Renames `from` over `to` (same folder) and flushes the folder, so the rename survives a
    /// power cut.
    static Status replace(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Makes `copy` hold what `file` holds now, atomically (a hard link renamed into place, or a
    /// written copy where the file system refuses links).
    static Status keepCopy(const std::filesystem::path& file, const std::filesystem::path& copy);
    /// True for the temporary names writeTemp makes (and the older ".<name>.tmp-<pid>-<n>").
    static bool isTempName(std::string_view fileName);
    /// Removes the temporary files of interrupted writes in `folder`; the number removed.
    static int removeStaleTemps(const std::filesystem::path& folder);

    /// Called after every file put in place (writeFileAtomic, replace, keepCopy), on the thread
    /// that wrote it; an empty function removes it. The browser build flushes its file system
    /// to the browser's storage from here (BrowserStorage).
    static void setCommitListener(std::function<void()> listener);

    /// Tests: every write from now on fails with this system error (0 ends it).
    static void failWritesForTesting(int error);
};

}  // namespace sd
