// The enemy behaviours' designer values: the shipped file reads, and a key left out or of the
// wrong kind is refused naming the file and the key.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/DataFiles.h"
#include "content/templates/EnemyTuning.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"

namespace {

// Apart from the volley's size, this checks only how values stand to each other, so the file can
// be retuned freely as long as the order holds.
TEST(EnemyTuningTest, TheShippedFileReadsWithTheIntervalsThePlayerMeets) {
    const content::EnemyTunings& t = content::enemyTunings();
    EXPECT_EQ(t.fsm.volleyOffsets.size(), 3u);  // levelType 2 fires three bullets a volley
    EXPECT_LT(t.fsm.singleInterval, t.fsm.volleyInterval);
    EXPECT_GT(t.flash.attTime, t.flash.windUpTime);
    EXPECT_GT(t.base.deathSeconds, t.base.explosionGrow);  // the explosion is seen whole
}

// Each case changes one key of the shipped document, so the fault reported can only come from that
// key.
TEST(EnemyTuningTest, AMissingOrIllTypedValueNamesTheFileAndTheKey) {
    const sd::Json good = content::loadData("enemy_tuning.json").json();
    struct Edit {
        const char* what;
        const char* section;
        const char* key;
        std::optional<sd::Json> value;  // none: the key is left out
        // Searched for inside the error text, so a case for a missing key can stop at the key's
        // name and leave the rest of the wording open.
        const char* message;
    };
    // The attTime of 0.4 is judged against the windUpTime of the shipped file; if that were
    // lowered below 0.4, the case would no longer describe a fault.
    const Edit edits[] = {
        {"no death time", "FSMabstract", "deathSeconds", std::nullopt,
         "enemy_tuning.json: FSMabstract.deathSeconds"},
        {"a death time in words", "FSMabstract", "deathSeconds", sd::Json("soon"),
         "enemy_tuning.json: FSMabstract.deathSeconds: expected a number"},
        {"a volley interval of 0", "FSM", "volleyInterval", sd::Json(0),
         "enemy_tuning.json: FSM.volleyInterval: expected a number above 0"},
        {"a volley offset of three numbers", "FSM", "volleyOffsets",
         sd::Json::array({sd::Json::array({0, 0, 0})}),
         "enemy_tuning.json: FSM.volleyOffsets[0]: expected [x, y]"},
        {"a guard with half a hit point", "FSM", "heightenHP", sd::Json(7.5),
         "enemy_tuning.json: FSM.heightenHP: expected an integer"},
        {"no turret interval", "RotateBatteryFSM", "fireInterval", std::nullopt,
         "enemy_tuning.json: RotateBatteryFSM.fireInterval"},
        {"a dash that ends before its wind-up", "FlashFSM", "attTime", sd::Json(0.4),
         "enemy_tuning.json: FlashFSM.attTime: the dash must end after the wind-up"},
        {"a negative beam", "RayLineFSM", "beamLength", sd::Json(-12),
         "enemy_tuning.json: RayLineFSM.beamLength: expected a number above 0"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        // A fresh copy for each case keeps earlier edits from adding up and hiding which one was
        // refused.
        sd::Json doc = good;
        if (e.value)
            doc[e.section][e.key] = *e.value;
        else
            doc[e.section].erase(e.key);
        try {
            content::parseEnemyTunings(sd::JsonReader(doc, "enemy_tuning.json"));
            // Reached only when the parser returned without throwing; it records the failure and
            // lets the remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const sd::JsonError& err) {
            EXPECT_NE(std::string(err.what()).find(e.message), std::string::npos) << err.what();
        }
    }
}

}  // namespace
