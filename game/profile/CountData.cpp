/*
 * Keeps one shared record, created on first use and replaced whole by setCountData.
 */
#include "game/profile/CountData.h"

std::unique_ptr<CountData>& CountData::shared() {
    static std::unique_ptr<CountData> s;
    return s;
}

CountData& CountData::Instance() {
    auto& s = shared();
    if (!s) s = std::make_unique<CountData>();
    return *s;
}

void CountData::setCountData(CountData record) { shared() = std::make_unique<CountData>(record); }
void CountData::resetShared() { shared().reset(); }

void CountData::setDailyScore(const std::string& date, int s) {
    // A different date overwrites even a better score: 900 on one day, then 300 the next, leaves
    // 300.
    if (date != dailyDate) {
        dailyDate = date;
        dailyScore = s;
    } else if (s > dailyScore) {
        dailyScore = s;
    }
}
