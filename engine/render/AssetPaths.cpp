/*
 * Resolves content paths against one process-wide root, found on first use and kept under a mutex
 * until it is replaced or reset. The path helpers go through contentRoot(), which asks
 * findContentRoot() and throws when that gives nothing. The search tests candidate folders with
 * looksLikeRoot() and records each one it tries, so the error can list them.
 */
#include "engine/render/AssetPaths.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace sd {
namespace fs = std::filesystem;
namespace {

struct State {
    std::mutex mutex;
    std::optional<fs::path> root;
};
State& st() {
    static State s;
    return s;
}

// A content root holds content/ with real content in it (a build tree also has a content/
// folder, CMake's, which holds none of these).
bool looksLikeRoot(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir / "content", ec)) return false;
    for (const char* sub : {"content/art", "content/data", "content/fonts", "samples/art"})
        if (fs::is_directory(dir / sub, ec)) return true;
    return false;
}

std::optional<fs::path> searchUp(fs::path dir, std::vector<std::string>& tried) {
    std::error_code ec;
    // Six folders at most, counting the start: from /a/b/c it tries /a/b/c, /a/b, /a and /, then
    // stops because the root is its own parent.
    for (int i = 0; i < 6 && !dir.empty(); ++i) {
        tried.push_back(dir.string());
        if (looksLikeRoot(dir)) return fs::canonical(dir, ec);
        fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return std::nullopt;
}

std::optional<fs::path> search(std::vector<std::string>& tried) {
    if (const char* env = std::getenv("SD_SOURCE_DIR"); env && *env) {
        tried.push_back(std::string("SD_SOURCE_DIR=") + env);
        // An unsuitable value is not an error: the search goes on from the executable's folder.
        if (looksLikeRoot(env)) return fs::path(env);
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty())
        if (auto r = searchUp(exe.parent_path(), tried)) return r;
    fs::path cwd = fs::current_path(ec);
    if (!ec)
        if (auto r = searchUp(cwd, tried)) return r;
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> AssetPaths::findContentRoot() {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    if (!s.root) {
        std::vector<std::string> tried;
        // A failed search leaves root empty, so the next call searches again.
        s.root = search(tried);
    }
    return s.root;
}

fs::path AssetPaths::contentRoot() {
    if (auto r = findContentRoot()) return *r;
    std::vector<std::string> tried;
    // Runs the search again only to collect the places for the message, since findContentRoot()
    // keeps its own list to itself.
    search(tried);
    std::string list;
    for (auto& t : tried) list += "\n  " + t;
    throw std::runtime_error("content folder not found; looked in:" + list +
                             "\n(set SD_SOURCE_DIR to the folder that holds content/)");
}

void AssetPaths::setContentRoot(fs::path root) {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    // Taken as given, without looksLikeRoot(); even an empty path counts as set.
    s.root = std::move(root);
}

void AssetPaths::reset() {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    s.root.reset();
}

fs::path AssetPaths::art(std::string_view relative) {
    return contentRoot() / "content" / "art" / fs::path(relative);
}
fs::path AssetPaths::data(std::string_view relative) {
    return contentRoot() / "content" / "data" / fs::path(relative);
}
fs::path AssetPaths::underRoot(std::string_view relative) {
    return contentRoot() / fs::path(relative);
}

}  // namespace sd
