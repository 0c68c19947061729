/*
 * Turns a date text into a run's seed and keeps the armed date in static state shared by the
 * process.
 */
#include "game/flow/DailySector.h"

std::uint64_t DailySector::seedOf(const std::string& date) {
    // "yyyy-MM-dd" and nothing else.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return 0;
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < date.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (date[i] < '0' || date[i] > '9') return 0;
        n = n * 10 + static_cast<std::uint64_t>(date[i] - '0');
    }
    return n;
}

// A text that seedOf rejects is stored as empty, so arming with it disarms instead.
void DailySector::arm(const std::string& date) { date_ = seedOf(date) != 0 ? date : std::string(); }

void DailySector::disarm() { date_.clear(); }
