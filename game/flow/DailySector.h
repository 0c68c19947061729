#pragma once
// The daily sector: a run whose seed is the local date, so every pilot who flies it on the
// same day meets the same sectors (the same waves, places, drops and cards for the same
// flying). The home screen arms it before it loads the game scene; the game scene's builder
// seeds the random service with it before anything is made; the game-over view keeps its
// score as the day's best (the profile's CountData) instead of the all-time best, and sends it
// to no leaderboard (a seed known all day could be learnt by heart). Process-wide, like the
// loadout's choice: it lasts from the home screen's start to the run's way home.
#include <cstdint>
#include <string>

class DailySector {
public:
    /// The seed of a date "yyyy-MM-dd": the date's digits as a number (2026-12-26 is 20261226);
    /// 0 for a text that is not a date.
    static std::uint64_t seedOf(const std::string& date);
    /// The next run is the daily sector of `date` (GameData::todayText()).
    static void arm(const std::string& date);
    /// The next (or current) run is an ordinary one.
    static void disarm();
    static bool armed() { return !date_.empty(); }
    /// The armed date, "" when none.
    static const std::string& date() { return date_; }
    static std::uint64_t seed() { return seedOf(date_); }

private:
    static inline std::string date_;
};
