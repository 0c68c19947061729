// The wave table as designers write it, and the errors a broken table gives.
#include <gtest/gtest.h>

#include <string>

#include "content/DataFiles.h"
#include "content/scenes/game/WaveTable.h"
#include "content/templates/Templates.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"

namespace {

// Loads wave tables and checks both the shipped data and the messages for faulty input. The
// shipped file is walked wave by wave for its numbering, shares, limits and rising difficulty.
// Small inline tables go through loadError, which turns a JsonError into its text and returns an
// empty string when the load succeeds. The pool kinds must be declared before either kind of load,
// because the tables refer to them by name.
std::string loadError(const std::string& text) {
    content::declarePoolKinds();  // the kinds a table may name
    try {
        content::loadWaveTable(sd::JsonReader::parseText(text, "waves.json"));
    } catch (const sd::JsonError& e) {
        return e.what();
    }
    return "";
}

TEST(WaveTable, TheShippedTableRampsUpWithACollectionSectorEveryFourth) {
    content::declarePoolKinds();
    const auto table = content::loadWaveTable(content::loadData("waves.json"));
    // Stops here on a short table, which also keeps the call to back() at the end away from an
    // empty one.
    ASSERT_GE(table.size(), 12u);
    // These hold the last Normal wave's values. Starting from 0 makes the first one need at least
    // one kill.
    int lastNeed = 0, lastMax = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        const Maveinfo& w = table[i];
        EXPECT_EQ(w.maveLV, static_cast<int>(i) + 1);
        // Waves 4, 8, 12 and so on must be Special and the others must not, so inserting a single
        // wave shifts the type expected of each later one.
        EXPECT_EQ(w.maveType == MaveType::Special, (i + 1) % 4 == 0);
        float sum = 0;
        for (const auto& k : w.maveEnemyinfos) sum += k.createProbability;
        EXPECT_NEAR(sum, 1.0f, 1e-4f) << "the shares of a wave fill the draw";
        // Within what the spawn points serve without going round them again.
        EXPECT_LE(w.maxEnemyNum, 10);
        EXPECT_LE(w.maxYunshiNum, 5);
        if (w.maveType == MaveType::Special) {
            EXPECT_EQ(w.needkillEnemyNum, 7) << "all the guards";
            // Special waves skip the ramp and do not update the last values, so wave 5 is compared
            // with wave 3.
            continue;
        }
        // The kills needed must rise strictly from one Normal wave to the next, while the enemy
        // limit below may stay level.
        EXPECT_GT(w.needkillEnemyNum, lastNeed);
        EXPECT_GE(w.maxEnemyNum, lastMax);
        lastNeed = w.needkillEnemyNum;
        lastMax = w.maxEnemyNum;
    }
    // Together with the rule for every fourth wave, this means the table's length cannot be a
    // multiple of four: 13 waves can pass, 12 cannot.
    EXPECT_EQ(table.back().maveType, MaveType::Normal) << "infinite mode goes on from a fight";
}

TEST(WaveTable, FaultsNameTheFileAndTheKey) {
    // An object left open after its last comma; each case that uses it adds maveEnemyinfos and the
    // closing brackets.
    const std::string good =
        R"({"maveLV": 1, "maveType": "Normal", "needkillEnemyNum": 5, "maxEnemyNum": 4, "maxYunshiNum": 2,)";
    struct Case {
        std::string text;
        // Compared as a whole, so the file name, the path with its list indexes and the wording
        // all have to match. Each case has one fault, which leaves no doubt about which message
        // comes first.
        std::string error;
    } cases[] = {
        {R"({"maveinfoList": [)" + good +
             R"( "maveEnemyinfos": [{"poolType": "dragon", "createProbability": 1}]}]})",
         "waves.json: maveinfoList[0].maveEnemyinfos[0].poolType: unknown pooled kind"},
        {R"({"maveinfoList": [)" + good +
             R"( "maveEnemyinfos": [{"poolType": "emeny", "createProbability": -0.5}]}]})",
         "waves.json: maveinfoList[0].maveEnemyinfos[0].createProbability: expected a weight of 0 "
         "or more"},
        {R"({"maveinfoList": [)" + good + R"( "maveEnemyinfos": []}]})",
         "waves.json: maveinfoList[0].maveEnemyinfos: expected at least one enemy kind"},
        {R"({"maveinfoList": [{"maveLV": 1, "maveType": "Boss", "needkillEnemyNum": 5, "maxEnemyNum": 4,
             "maxYunshiNum": 2, "maveEnemyinfos": [{"poolType": "emeny", "createProbability": 1}]}]})",
         "waves.json: maveinfoList[0].maveType: expected \"Normal\" or \"Special\""},
        {R"({"maveinfoList": [{"maveLV": 1, "maveType": "Normal", "needkillEnemyNum": 0, "maxEnemyNum": 4,
             "maxYunshiNum": 2, "maveEnemyinfos": [{"poolType": "emeny", "createProbability": 1}]}]})",
         "waves.json: maveinfoList[0].needkillEnemyNum: expected an integer of at least 1"},
        {R"({"maveinfoList": [{"maveLV": 1, "maveType": "Normal", "needkillEnemyNum": 5, "maxEnemyNum": "many",
             "maxYunshiNum": 2, "maveEnemyinfos": [{"poolType": "emeny", "createProbability": 1}]}]})",
         "waves.json: maveinfoList[0].maxEnemyNum: expected an integer"},
    };
    // An empty result here would mean that the broken table loaded, and it fails against the
    // expected text.
    for (const auto& c : cases) EXPECT_EQ(loadError(c.text), c.error);
    // Weights short of 1 load: the director's draw deals with them.
    EXPECT_EQ(
        loadError(R"({"maveinfoList": [)" + good +
                  R"( "maveEnemyinfos": [{"poolType": "emeny", "createProbability": 0.4}]}]})"),
        "");
}

}  // namespace
