// Designer data: once the game scene is built every key of every data file has been read, so
// a key the code does not know (a typo, a value left over) is reported, naming file and key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "tests/game_support/GameSceneFixture.h"

namespace {

class DataKeysTest : public sd::test::GameSceneFixture {};

TEST_F(DataKeysTest, EveryKeyOfTheDataFilesIsKnown) {
    writeProfile(true);
    load("SampleScene");
    frames(1);
    for (const char* file : {"bullets.json", "enemies.json", "enemy_tuning.json", "field.json",
                             "ship.json", "waves.json", "weapons.json"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(content::loadData(file).unknownKeys(), std::vector<std::string>{});
    }
}

}  // namespace
