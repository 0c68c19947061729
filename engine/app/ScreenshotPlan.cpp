/*
 * Builds the list of screenshot requests from two separate lists of paths and times. The longer
 * list sets how many requests come out. The last path stands in for missing ones, and -1 marks a
 * missing time.
 */
#include "engine/app/ScreenshotPlan.h"

#include <algorithm>
#include <stdexcept>

namespace sd {
namespace {

std::string numbered(std::string path, int n, bool reused) {
    const std::string key = "{n}";
    bool replaced = false;
    // The search resumes where the number was written; digits never contain the key, so every
    // occurrence is replaced and the loop ends.
    for (std::size_t at = path.find(key); at != std::string::npos; at = path.find(key, at)) {
        path.replace(at, key.size(), std::to_string(n));
        replaced = true;
    }
    if (replaced || !reused) return path;
    std::filesystem::path p(path);
    std::string stem = p.stem().string() + "-" + std::to_string(n);
    return (p.parent_path() / (stem + p.extension().string())).string();
}

}  // namespace

std::vector<ScreenshotRequest> ScreenshotPlan::pair(const std::vector<std::string>& paths,
                                                    const std::vector<double>& times) {
    if (paths.empty()) {
        if (!times.empty()) throw std::invalid_argument("--at needs a --screenshot PATH");
        return {};
    }
    for (double t : times)
        if (t < 0) throw std::invalid_argument("--at: seconds must not be negative");
    const std::size_t count = std::max(paths.size(), times.size());
    std::vector<ScreenshotRequest> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t pi = std::min(i, paths.size() - 1);
        // With paths a.png and b.png and four times, a.png keeps its name, while b.png is numbered
        // from its first use: b-2.png, b-3.png, b-4.png.
        const bool reused = pi == paths.size() - 1 && count > paths.size();
        ScreenshotRequest r;
        r.path = numbered(paths[pi], static_cast<int>(i) + 1, reused);
        r.atSeconds = i < times.size() ? times[i] : -1.0;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace sd
