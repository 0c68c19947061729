/*
 * Answers what the local date and time is from an installed source or, without one, from the
 * system, and converts calendar dates to day counts and back. The source pointer is shared by all
 * threads and guarded by one mutex. The two conversions use the same shifted calendar and must
 * change together.
 */
#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace sd {
namespace {

// Local statics are built on first use, so the clock also works while other globals are being
// initialised.
std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<ClockSource>& installed() {
    static std::shared_ptr<ClockSource> c;
    return c;
}

// Howard Hinnant's civil-date algorithms.
long daysFromCivil(long y, unsigned m, unsigned d) {
    // January and February count with the year before, which puts the leap day at the end of a
    // year that starts in March.
    y -= m <= 2;
    // Division truncates toward zero; taking off 399 first rounds negative years down to the right
    // 400-year era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

}  // namespace

std::string LocalDateTime::toString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

long LocalDateTime::daysSinceEpoch() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

LocalDateTime LocalDateTime::fromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March = 0, so 10 and 11 are January and February of the next calendar
    // year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    LocalDateTime t;
    t.year = static_cast<int>(y + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    // The remainder can be negative before 1970: five days before the epoch gives -1, moved to 6,
    // a Saturday.
    long wd = (z - 719468 + 4) % 7;  // 1970-01-01 was a Thursday
    t.dayOfWeek = static_cast<int>(wd < 0 ? wd + 7 : wd);
    return t;
}

LocalDateTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime l;
    l.year = tm.tm_year + 1900;
    l.month = tm.tm_mon + 1;
    l.day = tm.tm_mday;
    l.hour = tm.tm_hour;
    l.minute = tm.tm_min;
    l.second = tm.tm_sec;
    l.dayOfWeek = tm.tm_wday;
    return l;
}

LocalDateTime Clock::now() {
    std::shared_ptr<ClockSource> c;
    {
        std::lock_guard lock(clockMutex());
        // Copying the pointer keeps the source alive if install() replaces it meanwhile, and lets
        // its now() run without the lock.
        c = installed();
    }
    if (c) return c->now();
    return SystemClock{}.now();
}

void Clock::install(std::shared_ptr<ClockSource> source) {
    std::lock_guard lock(clockMutex());
    installed() = std::move(source);
}

}  // namespace sd
