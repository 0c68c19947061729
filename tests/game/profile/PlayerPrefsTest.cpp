// The player's preferences file: defaults when it is missing, a round trip through the
// enciphered file, values kept in range, a damaged file restored from its backup, and the
// volumes reaching the audio service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"
#include "tests/game/profile/SaveFolderFixture.h"

namespace {

namespace fs = std::filesystem;

// Drives the preferences record through real save files in a temporary folder. A test saves a
// record or writes raw JSON, calls newProcess() to drop the shared records, then loads the profile
// and reads PlayerPrefs::Instance(). Loading fills the record, and applyAudio() is the step that
// carries its volumes to the audio groups. Settings and group volumes are shared by the whole
// process, so the fixture puts them back after each test.
class PlayerPrefsTest : public sd::test::SaveFolderFixture {
protected:
    sd::Settings savedSettings = sd::Settings::current();

    void SetUp() override {
        sd::Audio::useBackend(std::make_unique<sd::NullAudioBackend>());
        SaveFolderFixture::SetUp();
    }
    void TearDown() override {
        // savedSettings was captured when the fixture object was built, before SetUp() and the
        // test body, so it still holds what was there before the test installed its own.
        sd::Settings::install(savedSettings);
        sd::Audio::setGroupVolume(sd::AudioGroup::Music, 1);
        sd::Audio::setGroupVolume(sd::AudioGroup::Effects, 1);
        SaveFolderFixture::TearDown();
    }
    fs::path prefsFile() const { return file(SaveSystem::kPlayerPrefsFile); }
    // Goes straight to the file instead of through Save_Player_Prefs, so the JSON can hold values
    // a save would clamp, and no backup is made of the file it replaces.
    void writeJson(const std::string& json) { writeAll(prefsFile(), save.encodeFile(json).value()); }
};

TEST_F(PlayerPrefsTest, AMissingFileMeansTheDefaultsAndWritesNothing) {
    // Starts away from the default, so the 1.0 expected at the end cannot pass just because
    // nothing touched the volume.
    sd::Audio::setGroupVolume(sd::AudioGroup::Music, 0.3f);
    save.loadProfile();
    PlayerPrefs::Instance().applyAudio();
    const PlayerPrefs& p = PlayerPrefs::Instance();
    EXPECT_EQ(p.screenShake, 1);
    EXPECT_EQ(p.flashEffects, 1);
    EXPECT_EQ(p.musicVolume, 1);
    EXPECT_EQ(p.effectsVolume, 1);
    EXPECT_FALSE(p.classicHome);
    EXPECT_FALSE(fs::exists(prefsFile()));
    // The defaults are applied too: nothing left over from before the load.
    EXPECT_FLOAT_EQ(sd::Audio::groupVolume(sd::AudioGroup::Music), 1.0f);
}

TEST_F(PlayerPrefsTest, RoundTripsThroughTheEncipheredFile) {
    PlayerPrefs p;
    p.screenShake = 0;
    p.flashEffects = 0.5;
    p.musicVolume = 0.25;
    p.effectsVolume = 0.75;
    p.classicHome = true;
    save.Save_Player_Prefs(p);
    EXPECT_EQ(readAll(prefsFile()).find("screenShake"), std::string::npos) << "stored in the clear";

    newProcess();
    save.loadProfile();
    const PlayerPrefs& l = PlayerPrefs::Instance();
    EXPECT_EQ(l.screenShake, 0);
    EXPECT_EQ(l.flashEffects, 0.5);
    EXPECT_EQ(l.musicVolume, 0.25);
    EXPECT_EQ(l.effectsVolume, 0.75);
    EXPECT_TRUE(l.classicHome);
    EXPECT_EQ(save.checkText("SaveData_PlayerPrefs.dat", sd::toJsonText(l)), std::string());
}

TEST_F(PlayerPrefsTest, ValuesOutOfRangeAreClampedAndMissingKeysKeepTheirDefaults) {
    // The numbers are what the record must hold after the load. In the third row -2 and -0.0001
    // rise to 0, while 7 and 1e300 drop to 1.
    struct Case {
        const char* json;
        double shake, flash, music, effects;
    } cases[] = {
        {"{}", 1, 1, 1, 1},
        {"{\"musicVolume\":0.5}", 1, 1, 0.5, 1},
        {"{\"screenShake\":-2,\"flashEffects\":7,\"musicVolume\":1e300,\"effectsVolume\":-0.0001}", 0, 1, 1, 0},
        {"{\"screenShake\":0.3,\"flashEffects\":0,\"unknownKey\":5}", 0.3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this a value from the row before could stand in for a missing key: row two loads
        // music 0.5, and row four must see 1 again.
        newProcess();
        writeJson(c.json);
        save.loadProfile();
        const PlayerPrefs& p = PlayerPrefs::Instance();
        EXPECT_EQ(p.screenShake, c.shake);
        EXPECT_EQ(p.flashEffects, c.flash);
        EXPECT_EQ(p.musicVolume, c.music);
        EXPECT_EQ(p.effectsVolume, c.effects);
    }
    // A save never writes a value out of range either.
    PlayerPrefs wild;
    wild.musicVolume = 4;
    save.Save_Player_Prefs(wild);
    std::string error;
    // Looks at the decoded file rather than loading it, since a load clamps too and would hide a
    // stored 4. A failed decode becomes an empty text, which fails the search.
    EXPECT_NE(save.decodeFile(readAll(prefsFile()), false, error).value_or("").find("\"musicVolume\":1.0"),
              std::string::npos);
}

TEST_F(PlayerPrefsTest, ADamagedFileIsKeptAsideAndTheBackupRead) {
    PlayerPrefs p;
    p.musicVolume = 0.2;
    save.Save_Player_Prefs(p);
    p.musicVolume = 0.4;
    save.Save_Player_Prefs(p);  // the 0.2 file becomes the backup
    // This deciphers and parses well; the damage is a string where classicHome needs a boolean. It
    // replaces the 0.4 file and leaves the 0.2 backup alone.
    writeJson("{\"classicHome\":\"yes\"}");

    newProcess();
    save.loadProfile();
    EXPECT_EQ(PlayerPrefs::Instance().musicVolume, 0.2);
    const std::string notice = save.takeSaveNotice();
    EXPECT_NE(notice.find("玩家设置"), std::string::npos) << notice;
    int damaged = 0;
    for (auto& e : fs::directory_iterator(dir.path()))
        damaged += e.path().filename().string().rfind("SaveData_PlayerPrefs.dat.damaged-", 0) == 0;
    EXPECT_EQ(damaged, 1);
}

TEST_F(PlayerPrefsTest, VolumesScaleTheSettingsGroupVolumes) {
    sd::Settings s = sd::Settings::current();
    s.musicVolume = 0.5f;
    s.effectsVolume = 0.8f;
    sd::Settings::install(s);
    PlayerPrefs p;
    p.musicVolume = 0.4;
    p.effectsVolume = 0.5;
    save.Save_Player_Prefs(p);

    newProcess();
    save.loadProfile();
    PlayerPrefs::Instance().applyAudio();
    // Setting times preference: 0.5 * 0.4 = 0.2 for music and 0.8 * 0.5 = 0.4 for effects.
    EXPECT_FLOAT_EQ(sd::Audio::groupVolume(sd::AudioGroup::Music), 0.2f);
    EXPECT_FLOAT_EQ(sd::Audio::groupVolume(sd::AudioGroup::Effects), 0.4f);
    // A sound's own volume multiplies in as well: 0.4 * 0.5 = 0.2, then the master volume.
    EXPECT_FLOAT_EQ(sd::Audio::effectiveVolume(sd::AudioGroup::Effects, 0.5f),
                    sd::Audio::masterVolume() * 0.2f);

    // A change applies at once.
    PlayerPrefs::Instance().musicVolume = 0;
    PlayerPrefs::Instance().applyAudio();
    EXPECT_FLOAT_EQ(sd::Audio::groupVolume(sd::AudioGroup::Music), 0.0f);
}

}  // namespace
