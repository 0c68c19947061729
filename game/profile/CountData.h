#pragma once
// Best results over all runs, and the best of the day's daily sector. One shared record,
// reached through Instance(). Files saved before the daily sector existed have no daily keys
// and load with none flown; older builds ignore the keys they do not know.
#include <memory>
#include <string>

#include "engine/platform/JsonCodec.h"

class CountData {
public:
    int part = 0;   // farthest star sector reached
    int score = 0;  // best score
    std::string dailyDate;  // "yyyy-MM-dd" of the last daily sector flown, "" if never
    int dailyScore = 0;     // the best score of the daily sector on that date
    SD_JSON_FIELDS(part, score, dailyDate, dailyScore)

    static CountData& Instance();
    static void setCountData(CountData record);
    void setPart(int sector) { part = sector > part ? sector : part; }
    void setScore(int s) { score = s > score ? s : score; }
    /// A daily sector's score on `date`: the day's best (a new day starts over).
    void setDailyScore(const std::string& date, int s);
    /// The best daily-sector score on `date`, 0 when that day's sector was not flown.
    int dailyBest(const std::string& date) const { return date == dailyDate ? dailyScore : 0; }
    static void resetShared();

private:
    static std::unique_ptr<CountData>& shared();
};
