#pragma once
// Best results over all runs. One shared record, reached through Instance().
#include <memory>

#include "engine/platform/JsonCodec.h"

class CountData {
public:
    int part = 0;   // farthest star sector reached
    int score = 0;  // best score
    SD_JSON_FIELDS(part, score)

    static CountData& Instance();
    static void setCountData(CountData record);
    void setPart(int sector) { part = sector > part ? sector : part; }
    void setScore(int s) { score = s > score ? s : score; }
    static void resetShared();

private:
    static std::unique_ptr<CountData>& shared();
};
