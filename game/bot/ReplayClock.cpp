/*
 * Adds the engine's unscaled running time to a fixed start and turns the sum into a calendar date
 * and time, and reads such a start back from text.
 */
#include "game/bot/ReplayClock.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

sd::LocalDateTime ReplayClock::now() const {
    // Whole seconds since the epoch, so midnight carries into the date: 23:59:50 plus 15 s leaves
    // 5 seconds in the day, giving 00:00:05 on the next date.
    const long long startSeconds = static_cast<long long>(start_.daysSinceEpoch()) * 86400 +
                                   start_.hour * 3600 + start_.minute * 60 + start_.second;
    const long long t =
        startSeconds + static_cast<long long>(std::floor(sd::Time::unscaledTimeAsDouble()));
    sd::LocalDateTime out = sd::LocalDateTime::fromDays(static_cast<long>(t / 86400));
    const long long inDay = t % 86400;
    out.hour = static_cast<int>(inDay / 3600);
    out.minute = static_cast<int>(inDay / 60 % 60);
    out.second = static_cast<int>(inDay % 60);
    return out;
}

bool ReplayClock::parse(const std::string& text, sd::LocalDateTime& out) {
    sd::LocalDateTime t;
    char tail = 0;
    // The final %c must find nothing: text after the seconds makes the count 7, and the parse
    // fails.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &t.second, &tail) != 6)
        return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    // The text holds no weekday, so it is worked out from the date.
    const sd::LocalDateTime day = sd::LocalDateTime::fromDays(t.daysSinceEpoch());
    t.dayOfWeek = day.dayOfWeek;
    out = t;
    return true;
}
