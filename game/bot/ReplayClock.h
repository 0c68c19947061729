#pragma once
// The local clock of a recorded session: the time the recording began plus the simulated time
// since. A recording and its replay see the same date and time at every frame (the daily
// sign-in, the daily sector, the clock texts), however fast the replay runs.
#include "engine/core/Clock.h"

class ReplayClock final : public sd::ClockSource {
public:
    explicit ReplayClock(sd::LocalDateTime start) : start_(start) {}
    sd::LocalDateTime now() const override;

    /// "yyyy-MM-dd HH:mm:ss" (LocalDateTime::toString) back to a time; false if malformed.
    static bool parse(const std::string& text, sd::LocalDateTime& out);

private:
    sd::LocalDateTime start_;
};
