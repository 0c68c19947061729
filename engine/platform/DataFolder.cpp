#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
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

std::string systemError(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

// Writes everything, retrying on short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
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

fs::path DataFolder::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "SectorDrift";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "SectorDrift";
    return fs::current_path() / "SectorDrift-data";
}

fs::path DataFolder::path() {
    std::lock_guard lock(folderMutex());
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

Status DataFolder::writeFileAtomic(const fs::path& file, std::string_view bytes) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return Status::failure("cannot create the folder " + dir.string() + ": " + ec.message());

    // A name of our own in the same folder, so the rename never crosses file systems.
    static std::atomic<unsigned> counter{0};
    fs::path tmp = dir / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                          "-" + std::to_string(counter++));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Status::failure(systemError("cannot create", tmp));
    bool ok = writeAll(fd, bytes);
    std::string error = ok ? "" : systemError("cannot write", tmp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = systemError("cannot flush", tmp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = systemError("cannot close", tmp);
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = systemError("cannot replace", file);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Status::failure(error);
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return Status::success();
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
    if (in.bad()) return Result<std::string>::failure("cannot read " + file.string());
    return buf.str();
}

bool DataFolder::exists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

}  // namespace sd
