// The six save files: format, first launch, round trips, failures, and the openssl tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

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

// Drives the save records through SaveSystem in both directions: a record becomes JSON, is
// enciphered, turned into base64, given a length prefix and written, and a load undoes those steps
// into the shared instances. Most checks save a local record, load it and compare the shared
// instance; others write bytes straight into the file to see what a load makes of them. The
// openssl tool and the save tool serve as outside readers and writers of the same format. For them
// toHex spells the key in hex digits and run collects what a pipeline prints.
std::string toHex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

/// Runs a shell pipeline and returns its standard output (test-only helper, fixed commands).
std::string run(const std::string& cmd) {
    // An empty result means either that the pipeline could not start or that it printed nothing;
    // the search for openssl relies on this.
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The exit status is dropped here, so a test that needs it has the shell print it with "echo
    // rc=$?".
    pclose(p);
    return out;
}

class SaveSystemTest : public sd::test::SaveFolderFixture {
protected:
    bool exists(const char* name) { return std::filesystem::exists(file(name)); }
};

TEST_F(SaveSystemTest, FirstLaunchInAnEmptyFolder) {
    // A missing wallet gives the text "0" and no file, unlike the game data below, where the first
    // load returns nothing but writes a bare record.
    EXPECT_EQ(save.Load_Player_Data(), "0");
    EXPECT_FALSE(exists(SaveSystem::kPlayerDataFile));

    // The first load finds no file and creates it; the second one further down returns the text
    // that the first wrote.
    EXPECT_FALSE(save.Load_Game_Data().has_value());
    ASSERT_TRUE(exists(SaveSystem::kGameDataFile));
    // The bare record: every flag false (normalSkin too), every text empty.
    EXPECT_FALSE(GameData::Instance().normalSkin);
    EXPECT_FALSE(GameData::Instance().isEndHelp);
    auto text = save.Load_Game_Data();
    ASSERT_TRUE(text);
    // The whole text is compared, so it pins the key order and the number forms too: a
    // whole-valued fraction is written as 0.0, while counts and enum values have no decimal point.
    EXPECT_EQ(*text,
              "{\"qiandaoDate\":\"\",\"normalSkin\":false,\"skin1\":false,\"skin2\":false,\"useSkin\":0,"
              "\"useMoudleType1\":0,\"moudleHP\":0.0,\"moudleSpeed\":0.0,\"useMoudleType2\":0,"
              "\"isEndHelp\":false,\"playerName\":\"\",\"oneEndHelp\":false,\"boxjindu\":0.0,\"boxNum\":0}");

    // With no list file the load returns nothing, yet it writes one and gives the player item 3.
    // Only the second call returns the list.
    EXPECT_FALSE(save.Load_HaveInitItemList_Data2().has_value());
    ASSERT_TRUE(exists(SaveSystem::kItemListFile));
    EXPECT_EQ(PlayerData::Instance().haveItemIdList, std::vector<int>{3});
    auto list = save.Load_HaveInitItemList_Data2();
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<int>{3});
    // The present-file branch writes the wallet back.
    EXPECT_TRUE(exists(SaveSystem::kPlayerDataFile));

    EXPECT_FALSE(save.Load_Game_Set().has_value());
    EXPECT_TRUE(exists(SaveSystem::kGameSetFile));
    EXPECT_FALSE(save.Load_Count_Data().has_value());
    EXPECT_TRUE(exists(SaveSystem::kCountDataFile));
    // The module list is the other record that a first load does not create.
    EXPECT_FALSE(save.Load_MoudleList_Data().has_value());
    EXPECT_FALSE(exists(SaveSystem::kMoudleListFile));
}

TEST_F(SaveSystemTest, EveryRecordRoundTrips) {
    // The records are locals and the comparisons below go through the shared instances, so a field
    // that a load fails to carry over shows up there.
    PlayerData p;
    p.coin = 123456789;
    p.signalCoin = 42;
    p.playerSkin = PlayerSkin::skin2;
    // Forty entries holding eight copies each of 0 to 4, so repeated ids and their order must
    // survive as well.
    for (int i = 0; i < 40; ++i) p.haveItemIdList.push_back(i % 5);
    save.Save_Player_Data(p);
    GameData g;
    g.qiandaoDate = "2026-12-22";
    g.skin1 = true;
    g.useSkin = PlayerSkin::skin1;
    g.useMoudleType1 = MoudleType::HP;
    g.moudleHP = 3;
    // This value needs all 17 significant digits. A writer that rounded to fewer would give back
    // 0.3, and the exact comparison below would fail.
    g.moudleSpeed = 0.30000000000000004;
    g.useMoudleType2 = MoudleType::Speed;
    g.isEndHelp = true;
    // Multi-byte characters, a space and an ampersand must come back unchanged.
    g.playerName = "测试 a&b";
    g.boxjindu = 0.4;
    g.boxNum = 2;
    save.Save_Game_Data(g);
    GameSet s;
    s.ScreenSize = 0.75;
    save.Save_Game_Set(s);
    CountData c;
    c.part = 3;
    c.score = 120;
    save.Save_Count_Data(c);
    MoudleList ml;
    ml.moudles.push_back(Moudle(2, MoudleType::Att, 10, "获得一家附属战斗机", {120, 150, 360}));
    ml.moudles.back().isInstall = true;
    // The list is saved with one module whose install flag was changed after construction, so the
    // flag cannot come back right from the constructor's value alone.
    save.Save_MoudleList_Data(ml);

    save.Load_Player_Data();
    save.Load_Game_Data();
    save.Load_Game_Set();
    save.Load_Count_Data();
    auto modules = save.Load_MoudleList_Data();

    const PlayerData& lp = PlayerData::Instance();
    EXPECT_EQ(lp.coin, p.coin);
    EXPECT_EQ(lp.signalCoin, 42);
    EXPECT_EQ(lp.playerSkin, PlayerSkin::skin2);
    EXPECT_EQ(lp.haveItemIdList, p.haveItemIdList);
    const GameData& lg = GameData::Instance();
    EXPECT_EQ(lg.qiandaoDate, g.qiandaoDate);
    EXPECT_EQ(lg.playerName, "测试 a&b");
    EXPECT_EQ(lg.useMoudleType2, MoudleType::Speed);
    EXPECT_EQ(lg.moudleSpeed, g.moudleSpeed);
    EXPECT_EQ(lg.boxjindu, 0.4);
    EXPECT_EQ(lg.boxNum, 2);
    EXPECT_TRUE(lg.isEndHelp);
    EXPECT_EQ(GameSet::Instance().ScreenSize, 0.75);
    EXPECT_EQ(CountData::Instance().part, 3);
    EXPECT_EQ(CountData::Instance().score, 120);
    ASSERT_TRUE(modules);
    ASSERT_EQ(modules->size(), 1u);
    EXPECT_EQ((*modules)[0].content, "获得一家附属战斗机");
    EXPECT_EQ((*modules)[0].lv_conin, (std::vector<int>{120, 150, 360}));
    EXPECT_TRUE((*modules)[0].isInstall);
    EXPECT_EQ((*modules)[0].moudleType, MoudleType::Att);
}

TEST_F(SaveSystemTest, KeysFollowTheFieldOrder) {
    PlayerData p;
    p.coin = 12;
    p.signalCoin = 3;
    p.haveItemIdList = {3, 1};
    // Compares the exact text, so reordering or renaming a field in the record breaks this test,
    // as it would change the files on disk.
    EXPECT_EQ(sd::toJsonText(p), "{\"coin\":12,\"signalCoin\":3,\"playerSkin\":0,\"haveItemIdList\":[3,1]}");
    MoudleList ml;
    // The arguments land in lv, moudleType, needUpLvCoin, content and lv_conin, but lv_conin is
    // written first, and the type goes out as its number, 1 for HP.
    ml.moudles.push_back(Moudle(1, MoudleType::HP, 10, "x", {120}));
    EXPECT_EQ(sd::toJsonText(ml),
              "{\"moudles\":[{\"lv_conin\":[120],\"lv\":1,\"moudleType\":1,\"needUpLvCoin\":10,"
              "\"content\":\"x\",\"isInstall\":false}]}");
}

// The prefix stores the length seven bits at a time, lowest group first, with the top bit set on
// each byte that has another after it. For example 300 is 2 * 128 + 44: the low group 0x2c becomes
// 0xac, and 0x02 follows. The cases sit on both sides of the steps from one byte to two (127, 128)
// and from two to three (16383, 16384).
TEST_F(SaveSystemTest, LengthPrefixSizes) {
    struct Case {
        std::size_t length;
        std::string prefix;
    } cases[] = {{0, std::string(1, '\0')}, {44, "\x2c"}, {127, "\x7f"}, {128, "\x80\x01"},
                 {300, "\xac\x02"},         {16383, "\xff\x7f"}, {16384, std::string("\x80\x80\x01", 3)}};
    for (const auto& c : cases) {
        EXPECT_EQ(SaveSystem::encodeLengthPrefix(c.length), c.prefix) << c.length;
        // The decoder checks the promised length against what follows, so it needs the text as
        // well as the prefix; what the text says does not matter here.
        std::string content = c.prefix + std::string(c.length, 'A');
        std::size_t consumed = 0;
        auto decoded = SaveSystem::decodeLengthPrefix(content, consumed);
        ASSERT_TRUE(decoded) << c.length;
        EXPECT_EQ(*decoded, c.length);
        EXPECT_EQ(consumed, c.prefix.size());
        // One byte short of the promised text: the prefix runs past the end.
        std::size_t ignored = 0;
        // With length 0 there is no text to shorten: cutting a byte would remove the prefix
        // itself.
        if (c.length > 0) {
            EXPECT_FALSE(SaveSystem::decodeLengthPrefix(content.substr(0, content.size() - 1), ignored));
        }
    }
}

TEST_F(SaveSystemTest, LongTextsGetATwoBytePrefixAndReadBack) {
    GameData g;
    g.playerName = "一个很长的名字用来把文本撑到一百二十八字节以上";
    save.Save_Game_Data(g);
    std::string content = readAll(file(SaveSystem::kGameDataFile));
    // A two-byte prefix starts at 128 characters of text, which makes 130 bytes the smallest such
    // file.
    ASSERT_GE(content.size(), 130u);
    // The set top bit says that a second byte follows, and the clear one on that second byte ends
    // the prefix.
    EXPECT_TRUE(static_cast<unsigned char>(content[0]) & 0x80);
    EXPECT_FALSE(static_cast<unsigned char>(content[1]) & 0x80);
    save.Load_Game_Data();
    EXPECT_EQ(GameData::Instance().playerName, g.playerName);

    CountData c;
    save.Save_Count_Data(c);
    std::string small = readAll(file(SaveSystem::kCountDataFile));
    // A record such as {"part":0,"score":1} is 20 bytes, 32 after padding and 44 in base64, well
    // below the 128 that would need a second prefix byte.
    EXPECT_EQ(static_cast<unsigned char>(small[0]), small.size() - 1);  // one-byte prefix
}

TEST_F(SaveSystemTest, SixteenBytesOfJsonGiveAWholePaddingBlock) {
    const std::string json = "{\"ScreenSize\":1}";
    ASSERT_EQ(json.size(), 16u);
    auto content = save.encodeFile(json);
    ASSERT_TRUE(content);
    // Sixteen bytes already fill a block, so the padding adds a whole one: 32 bytes, which is 44
    // base64 characters, plus the prefix byte. Without the extra block the text would be 24
    // characters.
    EXPECT_EQ(content->size(), 1u + 44u);
    EXPECT_EQ(static_cast<unsigned char>((*content)[0]), 44);
    std::string err;
    EXPECT_EQ(save.decodeFile(*content, false, err), json);
}

TEST_F(SaveSystemTest, UnreadableFilesFailLeaveTheRecordAndKeepTheBytesAside) {
    CountData c;
    c.part = 7;
    c.score = 99;
    save.Save_Count_Data(c);
    // Kept as the source of the broken copies. It holds 7 and 99, so a load that succeeded by
    // mistake would show in the shared record, which each case sets to 1 and 2.
    const std::string good = readAll(file(SaveSystem::kCountDataFile));

    // The cases break the reading at different stages. The garbage has a correct prefix, 8 for
    // eight characters, so it passes the length check and must fail at the base64; the wrong key
    // leaves the file itself intact.
    struct Case {
        const char* name;
        std::string content;
        std::string key;
    } cases[] = {
        {"truncated after the prefix", good.substr(0, 1), save.key()},
        {"truncated text", good.substr(0, good.size() - 5), save.key()},
        {"garbage base64", std::string("\x08") + "!!!!$$$$", save.key()},
        {"wrong key", good, "0123456789abcdef0123456789abcdef"},
        {"empty file", "", save.key()},
    };
    for (const auto& tc : cases) {
        CountData shared;
        shared.part = 1;
        shared.score = 2;
        CountData::setCountData(shared);
        writeAll(file(SaveSystem::kCountDataFile), tc.content);
        save.setKey(tc.key);
        sd::LogCapture log;
        save.Load_Count_Data();
        // Put back before the checks, so the key of one case does not carry over into the next.
        save.setKey(sd::Settings{}.saveKey);
        EXPECT_EQ(CountData::Instance().part, 1) << tc.name;
        EXPECT_EQ(CountData::Instance().score, 2) << tc.name;
        // The damaged bytes are kept aside, byte for byte; nothing is left at the old name.
        EXPECT_FALSE(exists(SaveSystem::kCountDataFile)) << tc.name;
        int aside = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.path())) {
            // A result of 0 means that the name begins with this text. The rest of the name is not
            // checked.
            if (e.path().filename().string().find("SaveData_CountData.dat.damaged-") != 0) continue;
            EXPECT_EQ(readAll(e.path().string()), tc.content) << tc.name;
            // Removed so that the next case counts only the file it set aside itself.
            std::filesystem::remove(e.path());
            ++aside;
        }
        EXPECT_EQ(aside, 1) << tc.name;
        EXPECT_TRUE(log.contains("读取失败")) << tc.name;
        EXPECT_TRUE(log.contains("路径：")) << tc.name;
    }
}

TEST_F(SaveSystemTest, JsonThatDoesNotFitTheRecordFailsToLoad) {
    // Enciphered with the right key, so the file opens normally and only the text value of "part"
    // can make the load fail.
    auto content = save.encodeFile("{\"part\":\"three\",\"score\":1}");
    ASSERT_TRUE(content);
    writeAll(file(SaveSystem::kCountDataFile), *content);
    CountData::Instance().part = 5;
    sd::LogCapture log;
    save.Load_Count_Data();
    EXPECT_EQ(CountData::Instance().part, 5);
    EXPECT_TRUE(log.contains("part"));
}

TEST_F(SaveSystemTest, MissingKeysKeepTheBareValuesAndTheListIsGivenLater) {
    auto content = save.encodeFile("{\"coin\":5}");
    ASSERT_TRUE(content);
    writeAll(file(SaveSystem::kPlayerDataFile), *content);
    save.Load_Player_Data();
    EXPECT_EQ(PlayerData::Instance().coin, 5);
    EXPECT_TRUE(PlayerData::Instance().haveItemIdList.empty());
    // The flag reads true although the file has no list and the list is empty, so it cannot be
    // used to tell whether there are items.
    EXPECT_TRUE(PlayerData::Instance().hasItemList);
}

TEST_F(SaveSystemTest, ListFilesAcceptTheUrlSafeCharacters) {
    save.Save_HaveInitItemList_Data2({3, 1, 4});
    std::string content = readAll(file(SaveSystem::kItemListFile));
    std::string mapped = content;
    // Starts after the first byte, which is the length and not base64 text. In URL-safe base64 '-'
    // stands for '+' and '_' for '/'.
    for (size_t i = 1; i < mapped.size(); ++i) {
        if (mapped[i] == '+') mapped[i] = '-';
        if (mapped[i] == '/') mapped[i] = '_';
    }
    writeAll(file(SaveSystem::kItemListFile), mapped);
    auto list = save.Load_HaveInitItemList_Data2();
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<int>{3, 1, 4}));
}

TEST_F(SaveSystemTest, TheOpensslToolReadsAndWritesOurFiles) {
    if (run("command -v openssl").empty()) GTEST_SKIP() << "openssl not installed";
    const std::string hexKey = toHex(save.key());
    CountData c;
    c.part = 3;
    c.score = 120;
    save.Save_Count_Data(c);
    // Ours -> the tool: skip the one-byte prefix, decipher.
    const std::string path = file(SaveSystem::kCountDataFile);
    // "tail -c +2" starts at the second byte. The -K option takes the key in hex, and -A reads the
    // base64 as a single line, which is how the file holds it.
    std::string plain = run("tail -c +2 '" + path + "' | openssl enc -d -aes-256-ecb -K " + hexKey +
                            " -nosalt -base64 -A");
    EXPECT_EQ(plain, "{\"part\":3,\"score\":120}");
    // The tool -> ours: encipher, add the prefix, load.
    std::string b64 = run("printf '%s' '{\"part\":9,\"score\":77}' | openssl enc -aes-256-ecb -K " + hexKey +
                          " -nosalt -base64 -A");
    ASSERT_FALSE(b64.empty());
    // The printf above adds no newline and -A keeps the base64 on one line, so the size counted
    // here is exactly the text that the prefix must promise.
    writeAll(path, SaveSystem::encodeLengthPrefix(b64.size()) + b64);
    save.Load_Count_Data();
    EXPECT_EQ(CountData::Instance().part, 9);
    EXPECT_EQ(CountData::Instance().score, 77);
}

TEST_F(SaveSystemTest, ASaveReplacesTheFileKeepsTheLastAsBackupAndLeavesNoTemporaries) {
    CountData c;
    // Saves the scores 0, 1 and 2 in turn. Afterwards the file holds 2 and the backup 1, and the 0
    // is gone.
    for (int i = 0; i < 3; ++i) {
        c.score = i;
        save.Save_Count_Data(c);
    }
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        files.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"SaveData_CountData.dat", "SaveData_CountData.dat.bak"}));
    std::string err;
    EXPECT_EQ(save.decodeFile(readAll(file(SaveSystem::kCountDataFile) + std::string(".bak")), false, err),
              "{\"part\":0,\"score\":1}");
    save.Load_Count_Data();
    EXPECT_EQ(CountData::Instance().score, 2);
    EXPECT_EQ(save.path(), file(SaveSystem::kCountDataFile));
}

}  // namespace

namespace {

TEST_F(SaveSystemTest, TheSaveToolWritesFilesTheGameReads) {
    const char* bin = std::getenv("SD_BINARY_DIR");
    if (!bin) GTEST_SKIP() << "SD_BINARY_DIR not set (run through ctest)";
    const std::string tool = std::string(bin) + "/app/save/sectordrift-save";
    const std::string path = file(SaveSystem::kCountDataFile);
    // The "&&" runs decode only if encode succeeded. The tool ends its output with a newline,
    // which the record itself does not have.
    std::string out = run("printf '%s' '{\"part\":4,\"score\":321}' | '" + tool + "' encode '" + path +
                          "' && '" + tool + "' decode '" + path + "'");
    EXPECT_EQ(out, "{\"part\":4,\"score\":321}\n");
    save.Load_Count_Data();
    EXPECT_EQ(CountData::Instance().score, 321);
    // A bad key is refused with a message, not a garbage file, before or after the subcommand
    // (found in play: "decode --key K FILE" was refused as an unexpected argument).
    for (const std::string& args : {"--key short decode '" + path + "'", "decode --key short '" + path + "'",
                                    "decode '" + path + "' --key short"}) {
        // Sends the error text into the captured output and adds the exit code, which run does not
        // report. Refused arguments give 2, an unreadable file 1.
        std::string refused = run("'" + tool + "' " + args + " 2>&1; echo rc=$?");
        EXPECT_NE(refused.find("32 ASCII"), std::string::npos) << args << ": " << refused;
        EXPECT_NE(refused.find("rc=2"), std::string::npos) << args;
    }
    // The right key given after the subcommand reads the file.
    const std::string key = save.key();
    EXPECT_EQ(run("'" + tool + "' decode --key '" + key + "' '" + path + "'"), "{\"part\":4,\"score\":321}\n");
    // Encodes with the key given and decodes without one, so this also shows that the tool's
    // default key is the one these tests use.
    std::string enc = run("printf '%s' '{\"part\":5,\"score\":1}' | '" + tool + "' encode --key '" + key +
                          "' '" + path + "' && '" + tool + "' decode '" + path + "'");
    EXPECT_EQ(enc, "{\"part\":5,\"score\":1}\n");

    // Damaged files whose padding still checks out: the tool says so and exits 1.
    struct Case {
        const char* name;
        std::string json;
        // A part of the message that must appear, telling text that is not JSON at all from valid
        // JSON of the wrong shape.
        const char* says;
    } cases[] = {
        {"scrambled text", "\x93\x11garbage\x02{", "not JSON"},
        {"a record of the wrong shape", "{\"part\":\"three\"}", "does not fit the record"},
        {"not an object", "[1,2]", "does not fit the record"},
    };
    for (const auto& tc : cases) {
        // Enciphered with the right key, so the prefix, base64 and padding are in order and only
        // the check of the content can refuse it.
        writeAll(path, save.encodeFile(tc.json).value());
        std::string said = run("'" + tool + "' decode '" + path + "' 2>&1; echo rc=$?");
        EXPECT_NE(said.find(tc.says), std::string::npos) << tc.name << ": " << said;
        EXPECT_NE(said.find("rc=1"), std::string::npos) << tc.name << ": " << said;
    }
}

}  // namespace
