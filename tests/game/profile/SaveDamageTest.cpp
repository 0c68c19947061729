// Saves that never lose progress: damaged files kept aside and the backup read instead, saves
// that never write over what they did not read, temporary files that cannot collide, several
// files committed as one, and clear reasons when the disk refuses a write.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/Log.h"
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

class SaveDamageTest : public sd::test::SaveFolderFixture {
public:
    void TearDown() override {
        sd::DataFolder::failWritesForTesting(0);
        SaveFolderFixture::TearDown();
    }
    /// The JSON text a file holds now (empty when it does not decode).
    std::string decoded(const char* name, bool list = false) {
        std::string err;
        return save.decodeFile(readAll(file(name)), list, err).value_or("");
    }
    std::vector<fs::path> damagedCopies(const char* name) {
        std::vector<fs::path> out;
        const std::string prefix = std::string(name + 1) + ".damaged-";
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
    std::string enciphered(const std::string& json) { return save.encodeFile(json).value(); }
    /// A wallet of 500 coins saved, then one of 700: the file holds 700, its backup 500.
    void twoWalletSaves() {
        PlayerData p;
        p.coin = 500;
        p.signalCoin = 5;
        p.haveItemIdList = {3};
        save.Save_Player_Data(p);
        p.coin = 700;
        save.Save_Player_Data(p);
        save.Save_HaveInitItemList_Data2({3, 1});
    }
};

// Each kind of damage a file can take, applied to the wallet's good bytes.
struct Damage {
    const char* name;
    std::string (*apply)(SaveDamageTest&, const std::string& good);
};

const Damage kDamages[] = {
    {"a flipped byte in the Base64", [](SaveDamageTest&, const std::string& g) {
         std::string d = g;
         d[d.size() / 2] ^= 0x01;
         return d;
     }},
    {"truncated", [](SaveDamageTest&, const std::string& g) { return g.substr(0, g.size() - 7); }},
    {"only the prefix", [](SaveDamageTest&, const std::string& g) { return g.substr(0, 1); }},
    {"empty", [](SaveDamageTest&, const std::string&) { return std::string(); }},
    {"not Base64", [](SaveDamageTest&, const std::string&) { return std::string("\x08") + "!!!!$$$$"; }},
    {"invalid JSON", [](SaveDamageTest& t, const std::string&) { return t.enciphered("{\"coin\":7"); }},
    {"wrong types", [](SaveDamageTest& t, const std::string&) { return t.enciphered("{\"coin\":\"700\"}"); }},
    {"not an object", [](SaveDamageTest& t, const std::string&) { return t.enciphered("[700]"); }},
    {"a list of the wrong type",
     [](SaveDamageTest& t, const std::string&) { return t.enciphered("{\"coin\":1,\"haveItemIdList\":[\"a\"]}"); }},
    {"not UTF-8", [](SaveDamageTest& t, const std::string&) { return t.enciphered("{\"coin\":1,\"x\":\"\xff\xfe\"}"); }},
    {"an integer out of range",
     [](SaveDamageTest& t, const std::string&) { return t.enciphered("{\"coin\":99999999999}"); }},
    {"zero bytes", [](SaveDamageTest&, const std::string& g) { return std::string(g.size(), '\0'); }},
};

TEST_F(SaveDamageTest, ADamagedWalletIsKeptAsideAndTheBackupRestoredNeverOverwrittenWithZeros) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        newProcess();
        twoWalletSaves();
        const std::string damaged = d.apply(*this, readAll(file(SaveSystem::kPlayerDataFile)));
        writeAll(file(SaveSystem::kPlayerDataFile), damaged);

        newProcess();
        sd::LogCapture log;
        save.loadProfile();  // what every scene does at creation

        // The last good wallet is in memory and back in place; the damaged bytes are kept.
        EXPECT_EQ(PlayerData::Instance().coin, 500);
        EXPECT_EQ(PlayerData::Instance().signalCoin, 5);
        EXPECT_NE(decoded(SaveSystem::kPlayerDataFile).find("\"coin\":500"), std::string::npos);
        auto copies = damagedCopies(SaveSystem::kPlayerDataFile);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readAll(copies[0]), damaged);
        EXPECT_TRUE(log.contains("存档损坏，已从备份恢复"));
        // The player is told once.
        const std::string notice = save.takeSaveNotice();
        EXPECT_NE(notice.find("金币与物品"), std::string::npos) << notice;
        EXPECT_NE(notice.find("备份恢复"), std::string::npos) << notice;
        EXPECT_EQ(save.takeSaveNotice(), "");
    }
}

TEST_F(SaveDamageTest, WithoutABackupTheDamagedWalletIsKeptAndNotWrittenBack) {
    PlayerData p;
    p.coin = 900;
    save.Save_Player_Data(p);  // the first save: no backup yet
    save.Save_HaveInitItemList_Data2({3, 2});
    std::string damaged = readAll(file(SaveSystem::kPlayerDataFile));
    damaged[3] ^= 0x20;
    writeAll(file(SaveSystem::kPlayerDataFile), damaged);

    newProcess();
    sd::LogCapture log;
    save.loadProfile();
    EXPECT_EQ(save.stateOf(SaveSystem::kPlayerDataFile), SaveFileStore::State::Lost);
    // The item list's load did not write a wallet of zeros in its place.
    EXPECT_FALSE(fs::exists(file(SaveSystem::kPlayerDataFile)));
    auto copies = damagedCopies(SaveSystem::kPlayerDataFile);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readAll(copies[0]), damaged);
    EXPECT_TRUE(log.contains("没有可用的备份"));
    EXPECT_NE(save.takeSaveNotice().find("没有可用的备份"), std::string::npos);
}

TEST_F(SaveDamageTest, TheItemListLoadReadsTheWalletFirstWhenNobodyElseDid) {
    PlayerData p;
    p.coin = 321;
    save.Save_Player_Data(p);
    save.Save_HaveInitItemList_Data2({3, 4});
    newProcess();
    save.Load_HaveInitItemList_Data2();  // the first load of this process
    EXPECT_EQ(PlayerData::Instance().coin, 321);
    EXPECT_NE(decoded(SaveSystem::kPlayerDataFile).find("\"coin\":321"), std::string::npos);
}

TEST_F(SaveDamageTest, ASaveNeverWritesOverAFileThatDoesNotReadBack) {
    CountData c;
    c.part = 3;
    c.score = 120;
    save.Save_Count_Data(c);
    save.Save_Count_Data(c);  // the backup holds the good record too
    writeAll(file(SaveSystem::kCountDataFile), "\x05garbage");
    newProcess();
    CountData other;
    other.score = 1;
    save.Save_Count_Data(other);  // saved without a load first
    auto copies = damagedCopies(SaveSystem::kCountDataFile);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readAll(copies[0]), "\x05garbage");
    // And a damaged file never pushes the good backup out.
    EXPECT_EQ(decoded("/SaveData_CountData.dat.bak"), "{\"part\":3,\"score\":120}");
}

TEST_F(SaveDamageTest, AMissingFileWithABackupIsRestoredFromIt) {
    CountData c;
    c.part = 4;
    save.Save_Count_Data(c);
    save.Save_Count_Data(c);
    fs::remove(file(SaveSystem::kCountDataFile));
    newProcess();
    save.Load_Count_Data();
    EXPECT_EQ(CountData::Instance().part, 4);
    EXPECT_TRUE(fs::exists(file(SaveSystem::kCountDataFile)));
}

TEST_F(SaveDamageTest, TemporaryNamesNeverCollideAndStaleOnesAreRemovedAtStart) {
    // What killed saves of an earlier scheme left behind, under every name this process
    // would once have picked.
    const std::string pid = std::to_string(::getpid());
    for (int n = 0; n < 400; ++n)
        writeAll(dir.path() / (".SaveData_CountData.dat.tmp-" + pid + "-" + std::to_string(n)), "x");
    writeAll(dir.path() / ".SaveData_GameData.dat.tmp-0123456789abcdef", "x");
    newProcess();
    sd::LogCapture log;
    CountData c;
    c.score = 77;
    save.Save_Count_Data(c);
    EXPECT_EQ(decoded(SaveSystem::kCountDataFile), "{\"part\":0,\"score\":77}");
    EXPECT_TRUE(log.contains("已清理中断的保存留下的临时文件：401"));
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(sd::DataFolder::isTempName(e.path().filename().string())) << e.path();

    // A temporary file squatting on a name while this process runs does not block a save.
    for (int n = 0; n < 50; ++n)
        writeAll(dir.path() / (".SaveData_CountData.dat.tmp-" + pid + "-" + std::to_string(n)), "x");
    c.score = 78;
    save.Save_Count_Data(c);
    EXPECT_EQ(decoded(SaveSystem::kCountDataFile), "{\"part\":0,\"score\":78}");
}

TEST_F(SaveDamageTest, AWriteTheDiskRefusesSaysWhyAndKeepsThePreviousFiles) {
    struct Case {
        int error;
        const char* reason;
    } cases[] = {{ENOSPC, "磁盘空间不足"}, {EDQUOT, "磁盘空间不足"}, {EROFS, "只读"}, {EACCES, "权限"}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.reason);
        CountData c;
        c.score = 10;
        save.Save_Count_Data(c);
        c.score = 20;
        save.Save_Count_Data(c);
        const std::string before = readAll(file(SaveSystem::kCountDataFile));
        const std::string backup = readAll(dir.str() + "/SaveData_CountData.dat.bak");
        sd::DataFolder::failWritesForTesting(tc.error);
        sd::LogCapture log;
        c.score = 30;
        save.Save_Count_Data(c);
        sd::DataFolder::failWritesForTesting(0);
        EXPECT_EQ(readAll(file(SaveSystem::kCountDataFile)), before);
        EXPECT_EQ(readAll(dir.str() + "/SaveData_CountData.dat.bak"), backup);
        EXPECT_TRUE(log.contains(tc.reason));
        EXPECT_TRUE(log.contains("之前的存档保持不变"));
        EXPECT_NE(save.takeSaveNotice().find(tc.reason), std::string::npos);
    }
}

TEST_F(SaveDamageTest, TwoFilesSavedTogetherAreBothNewOrBothOld) {
    PlayerData p;
    p.coin = 100;
    MoudleList ml;
    ml.moudles.push_back(Moudle(1, MoudleType::HP, 10, "x", {120}));
    ASSERT_TRUE(save.Save_Player_And_MoudleList(p, ml));
    EXPECT_NE(decoded(SaveSystem::kPlayerDataFile).find("\"coin\":100"), std::string::npos);
    EXPECT_NE(decoded(SaveSystem::kMoudleListFile, true).find("\"lv\":1"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.str() + SaveFileStore::kJournalFile));

    // Killed after the journal was committed, before either rename: the next start finishes.
    auto stage = [&](const char* name, const std::string& json) {
        fs::path tmp;
        EXPECT_TRUE(sd::DataFolder::writeTemp(file(name), save.encodeFile(json).value(), tmp));
        return tmp.filename().string() + "\t" + std::string(name + 1) + "\n";
    };
    std::string journal = stage(SaveSystem::kPlayerDataFile, "{\"coin\":90}") +
                          stage(SaveSystem::kMoudleListFile, "{\"moudles\":[{\"lv\":2}]}");
    ASSERT_TRUE(sd::DataFolder::writeFileAtomic(dir.str() + SaveFileStore::kJournalFile, journal));
    newProcess();
    save.Load_Player_Data();
    EXPECT_EQ(PlayerData::Instance().coin, 90);
    EXPECT_EQ((*save.Load_MoudleList_Data())[0].lv, 2);
    EXPECT_FALSE(fs::exists(dir.str() + SaveFileStore::kJournalFile));

    // Killed before the journal: the new contents are stale temporaries, both files stay old.
    stage(SaveSystem::kPlayerDataFile, "{\"coin\":80}");
    stage(SaveSystem::kMoudleListFile, "{\"moudles\":[{\"lv\":3}]}");
    newProcess();
    save.Load_Player_Data();
    EXPECT_EQ(PlayerData::Instance().coin, 90);
    EXPECT_EQ((*save.Load_MoudleList_Data())[0].lv, 2);
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(sd::DataFolder::isTempName(e.path().filename().string())) << e.path();
}

TEST_F(SaveDamageTest, ALargeWalletIsParsedOnceAndReadsBack) {
    // A hundred thousand keys in the wallet's text: read (in linear time, see the benchmark)
    // and the known keys found, the last of a repeated key winning.
    std::string json = "{\"coin\":1";
    for (int i = 0; i < 100000; ++i) json += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    json += ",\"coin\":42,\"signalCoin\":7}";
    writeAll(file(SaveSystem::kPlayerDataFile), enciphered(json));
    save.Load_Player_Data();
    EXPECT_EQ(PlayerData::Instance().coin, 42);
    EXPECT_EQ(PlayerData::Instance().signalCoin, 7);
}

}  // namespace
