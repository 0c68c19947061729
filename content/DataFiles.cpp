/*
 * Keeps a parsed reader for each file name in a process-wide map, which loadData fills and
 * reportUnknownDataKeys walks. A report covers just the files loaded before it, so it belongs
 * after the readers have done their lookups.
 */
#include "content/DataFiles.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/AssetPaths.h"

namespace content {

namespace {
std::map<std::string, sd::JsonReader>& cache() {
    static std::map<std::string, sd::JsonReader> files;
    return files;
}
}  // namespace

sd::JsonReader loadData(const std::string& file) {
    auto& files = cache();
    if (auto it = files.find(file); it != files.end()) return it->second;
    sd::JsonReader r = sd::JsonReader::parseFile(sd::AssetPaths::data(file).string(), file);
    files.emplace(file, r);
    return r;
}

int reportUnknownDataKeys() {
    // Outlives the call, so a second report counts new keys only; the file name is part of the
    // entry, so the same key in two files counts twice.
    static std::set<std::string> reported;
    int n = 0;
    for (const auto& [file, root] : cache())
        for (const std::string& key : root.unknownKeys())
            if (reported.insert(file + ": " + key).second) {
                sd::Log::write(file + ": " + key + ": unknown key (ignored)");
                ++n;
            }
    return n;
}

}  // namespace content
