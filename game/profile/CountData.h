#pragma once
// Best results over all runs, and the best of the day's daily sector. One shared record,
// reached through Instance(). The daily keys are written only once a daily sector has been
// flown, so a profile that never flew one keeps the file it always had; files without them
// load with none flown, and older builds ignore the keys they do not know.
#include <memory>
#include <string>

#include "engine/platform/JsonCodec.h"

class CountData {
public:
    int part = 0;   // farthest star sector reached
    int score = 0;  // best score
    std::string dailyDate;  // "yyyy-MM-dd" of the last daily sector flown, "" if never
    int dailyScore = 0;     // the best score of the daily sector on that date
    template <class V>
    void jsonFields(V& v) {
        v("part", part);
        v("score", score);
        if (!sd::isJsonWriter<V> || !dailyDate.empty()) {
            v("dailyDate", dailyDate);
            v("dailyScore", dailyScore);
        }
    }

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
