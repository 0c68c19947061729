/*
 * Locates the game's data folder and replaces files in it so that a reader finds either the old
 * content or the new, not a half-written mix. writeTemp() fills and flushes a hidden file beside
 * the target; replace() renames it into place, syncs the folder and tells the commit listener.
 * writeFileAtomic() and keepCopy() are built from these steps. The chosen folder and the listener
 * share one mutex, which is released before the listener runs.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace sd {

namespace fs = std::filesystem;

namespace {

std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}
fs::path& chosenFolder() {
    static fs::path p;
    return p;
}

// Reads errno, so it must be called before another system call can overwrite it.
std::string systemError(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

// Writes everything, retrying on short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write() may take only part: if 6 of 10 bytes go out, the next round starts at byte 6
        // with 4 left.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and an empty variable counts as
// unset. The working folder is the last resort.
fs::path DataFolder::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "SectorDrift";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "SectorDrift";
    return fs::current_path() / "SectorDrift-data";
}

fs::path DataFolder::path() {
    std::lock_guard lock(folderMutex());
    // An empty path means that none was chosen, so setPath({}) brings the default back.
    return chosenFolder().empty() ? defaultPath() : chosenFolder();
}

std::string DataFolder::text() {
    std::string s = path().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

void DataFolder::setPath(fs::path folder) {
    std::lock_guard lock(folderMutex());
    chosenFolder() = std::move(folder);
}

// Leading slashes must go because joining a path with an absolute one discards the left side:
// "/a.txt" would otherwise leave the data folder.
fs::path DataFolder::file(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return path() / fs::path(std::string(name));
}

Status DataFolder::ensureExists() {
    fs::path p = path();
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec)
        return Status::failure("cannot create the data folder " + p.string() + ": " + ec.message());
    return Status::success();
}

namespace {

// An errno value that writeTemp() reports instead of creating its file; it stays in force until
// set back to 0.
std::atomic<int> injectedWriteError{0};

std::function<void()>& commitListener() {
    static std::function<void()> l;
    return l;
}

void notifyCommit() {
    std::function<void()> l;
    {
        // The listener is called from a copy, outside the lock, because it may call path() or
        // setCommitListener(), which take the same non-recursive mutex.
        std::lock_guard lock(folderMutex());
        l = commitListener();
    }
    if (l) l();
}

// 64 random bits as hex, from the operating system (not the game's seeded generator, which
// must not be disturbed by saving).
std::string randomSuffix() {
    std::random_device rd;
    // The cast comes before the shift, since shifting a 32-bit value by 32 is undefined.
    std::uint64_t v = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// A rename is an entry in the folder, so it survives a power cut only once the folder is flushed
// too. This is best effort: the new file is already in place, and an error here is not reported.
void syncFolder(const fs::path& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// A bare file name has an empty parent, which cannot be opened or created as a folder; "." names
// the same place.
fs::path folderOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

}  // namespace

void DataFolder::failWritesForTesting(int error) { injectedWriteError = error; }

void DataFolder::setCommitListener(std::function<void()> listener) {
    std::lock_guard lock(folderMutex());
    commitListener() = std::move(listener);
}

// Must match the names built in writeTemp() and keepCopy(), such as ".a.txt.tmp-" followed by 16
// hex digits.
bool DataFolder::isTempName(std::string_view name) {
    return name.size() > 1 && name.front() == '.' && name.find(".tmp-") != std::string_view::npos;
}

// On success `tmp` names a complete, flushed file that the caller has to pass to replace(). If
// writing, flushing or closing fails, the file is removed here.
Status DataFolder::writeTemp(const fs::path& file, std::string_view bytes, fs::path& tmp) {
    const fs::path dir = folderOf(file);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return Status::failure("cannot create the folder " + dir.string() + ": " + ec.message(),
                               ec.value());
    if (int e = injectedWriteError.load()) {
        errno = e;
        return Status::failure(systemError("cannot create", dir / ("." + file.filename().string())), e);
    }
    // A name of our own in the same folder, so the rename never crosses file systems.
    int fd = -1;
    // O_EXCL refuses a name that already exists instead of opening someone else's file. Only that
    // case is worth another random name; errors such as a missing permission end the loop at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = dir / ("." + file.filename().string() + ".tmp-" + randomSuffix());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Status::failure(systemError("cannot create", tmp), errno);
    bool ok = writeAll(fd, bytes);
    // The code is saved now because the close() and unlink() below may change errno.
    int code = ok ? 0 : errno;
    std::string error = ok ? "" : systemError("cannot write", tmp);
    // The bytes must reach the disk before the rename; otherwise a crash could leave the final
    // name pointing at an empty or partial file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        code = errno;
        error = systemError("cannot flush", tmp);
    }
    // The descriptor is closed even after a failure, but its error counts only if nothing failed
    // earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
        error = systemError("cannot close", tmp);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Status::failure(error, code);
    }
    return Status::success();
}

Status DataFolder::replace(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // Kept before unlink() can alter errno.
        const int code = errno;
        Status s = Status::failure(systemError("cannot replace", to), code);
        ::unlink(from.c_str());
        return s;
    }
    syncFolder(folderOf(to));
    notifyCommit();
    return Status::success();
}

Status DataFolder::keepCopy(const fs::path& file, const fs::path& copy) {
    const fs::path dir = folderOf(copy);
    fs::path tmp = dir / ("." + copy.filename().string() + ".tmp-" + randomSuffix());
    // A hard link keeps the present content without copying bytes. It stays intact because later
    // writes replace the name `file` rather than changing the data in place. link() cannot
    // overwrite an existing name, hence the temporary one and the rename.
    if (::link(file.c_str(), tmp.c_str()) == 0) return replace(tmp, copy);
    // Reached when linking fails, for example on a file system without hard links. A missing
    // `file` ends here with the read error.
    auto bytes = readFile(file);
    if (!bytes) return Status::failure(bytes.error());
    Status s = writeTemp(copy, *bytes, tmp);
    if (!s) return s;
    return replace(tmp, copy);
}

// Call it while no write is under way in the folder: deleting a temporary file still in use would
// make its rename fail. Subfolders are not entered, and a folder that cannot be read gives 0.
int DataFolder::removeStaleTemps(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (!isTempName(it->path().filename().string())) continue;
        // A separate error code, so that one file that cannot be removed does not end the loop.
        std::error_code rec;
        if (it->is_regular_file(rec) && fs::remove(it->path(), rec)) ++removed;
    }
    return removed;
}

Status DataFolder::writeFileAtomic(const fs::path& file, std::string_view bytes) {
    fs::path tmp;
    // Until the rename the old file is untouched, so a failed write leaves it as it was.
    if (Status s = writeTemp(file, bytes, tmp); !s) return s;
    return replace(tmp, file);
}

Result<std::string> DataFolder::readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (!fs::exists(file, ec)) return Result<std::string>::failure("no file " + file.string());
        return Result<std::string>::failure("cannot read " + file.string());
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    // The input stream is tested, not `buf`: copying an empty file sets the fail bit on `buf`, yet
    // it is a valid read of zero bytes.
    if (in.bad()) return Result<std::string>::failure("cannot read " + file.string());
    return buf.str();
}

bool DataFolder::exists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace sd
