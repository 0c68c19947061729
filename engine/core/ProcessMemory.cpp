/*
 * Reads the process's memory figures from Linux: the peak through getrusage, the current split by
 * scanning /proc/self/status line by line.
 */
#include "engine/core/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace sd::ProcessMemory {

double peakMegabytes() {
#if defined(__linux__)
    rusage u{};
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200.
    if (getrusage(RUSAGE_SELF, &u) == 0) return static_cast<double>(u.ru_maxrss) / 1024.0;
#endif
    return 0.0;
}

Resident now() {
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream in(line);
        std::string key;
        double kb = 0;
        // Lines without a number as second field are skipped; if the file cannot be opened, the
        // loop never runs and the zeros stay.
        if (!(in >> key >> kb)) continue;
        const double mb = kb / 1024.0;
        if (key == "VmRSS:")
            r.totalMb = mb;
        else if (key == "RssAnon:")
            r.anonymousMb = mb;
        else if (key == "RssFile:")
            r.filesMb = mb;
        else if (key == "RssShmem:")
            r.sharedMb = mb;
    }
    return r;
}

}  // namespace sd::ProcessMemory
