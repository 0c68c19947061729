#pragma once
// The local date and time of day, behind an injectable clock. Gameplay never reads the
// wall clock; the daily sign-in, greetings and clock texts ask Clock::now().
#include <memory>
#include <string>

namespace sd {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int dayOfWeek = 4;  // 0 = Sunday .. 6 = Saturday

    bool sameDay(const LocalDateTime& o) const {
        return year == o.year && month == o.month && day == o.day;
    }
    /// "yyyy-MM-dd HH:mm:ss".
    std::string toString() const;
    /// Days since 1970-01-01 of the calendar date (hour ignored).
    long daysSinceEpoch() const;
    /// A date from days since 1970-01-01, at midnight.
    static LocalDateTime fromDays(long days);
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual LocalDateTime now() const = 0;
};

/// The operating system's local time.
class SystemClock final : public ClockSource {
public:
    LocalDateTime now() const override;
};

/// A clock that says what it is told (tests, replays).
class FixedClock final : public ClockSource {
public:
    explicit FixedClock(LocalDateTime t) : t_(t) {}
    LocalDateTime now() const override { return t_; }
    void set(LocalDateTime t) { t_ = t; }

private:
    LocalDateTime t_;
};

class Clock {
public:
    static LocalDateTime now();
    /// Installs a clock source; nullptr restores the system clock.
    static void install(std::shared_ptr<ClockSource> source);
};

}  // namespace sd
