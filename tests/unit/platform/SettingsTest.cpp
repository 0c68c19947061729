// The data folder (location, atomic writes) and the settings service (layers, errors).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"

using namespace sd;
namespace fs = std::filesystem;

namespace {

// A private temporary folder and a clean environment for settings; both restored afterwards.
class PlatformFolderTest : public ::testing::Test {
protected:
    // Named after the process and the test, so runs at the same time do not share files.
    fs::path root;
    // Each variable's value before a change, in the order of the changes. An empty optional means
    // it was not set, which differs from set to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;

    void SetUp() override {
        root = fs::temp_directory_path() /
               ("sd_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Each settings key can also come from the environment under SD_ and its upper-case name,
        // so board_url is read from SD_BOARD_URL. They are all unset here, otherwise the shell
        // running the tests could change the results.
        for (const std::string& k : Settings::keys()) {
            std::string env = "SD_";
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast.
            for (char c : k) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            unsetEnv(env);
        }
        // Only sets the path. The folder does not exist yet, and the atomic write test relies on
        // that.
        DataFolder::setPath(root / "data");
    }
    void TearDown() override {
        // Restored newest first because a variable can be saved more than once. SD_BOARD_URL is
        // saved by SetUp with its original value and again by setEnv as unset; going backwards
        // applies the original last.
        for (auto it = savedEnv.rbegin(); it != savedEnv.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        // The folder path and the installed settings are shared by the whole program, so both go
        // back to their defaults before the next test.
        DataFolder::setPath({});
        Settings::install(Settings{});
        fs::remove_all(root);
    }
    void remember(const std::string& name) {
        // The value is copied into a string at once, because the pointer from getenv may become
        // invalid when the environment changes.
        const char* old = std::getenv(name.c_str());
        savedEnv.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    void setEnv(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unsetEnv(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }
    void writeText(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::vector<std::string> filesIn(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(PlatformFolderTest, DefaultFolderFollowsXdgThenHome) {
    setEnv("HOME", "/home/pilot");
    setEnv("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(DataFolder::defaultPath(), fs::path("/xdg/data/SectorDrift"));
    // A relative path is skipped as if the variable were unset, so the folder under HOME is used.
    setEnv("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(DataFolder::defaultPath(), fs::path("/home/pilot/.local/share/SectorDrift"));
    unsetEnv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::defaultPath(), fs::path("/home/pilot/.local/share/SectorDrift"));

    DataFolder::setPath({});
    EXPECT_EQ(DataFolder::path(), DataFolder::defaultPath());
    // The trailing slash must go, since callers append "/name" to text() and would otherwise get
    // two separators.
    DataFolder::setPath(root / "d/");
    EXPECT_EQ(DataFolder::text() + "/SaveData_GameSet.dat",
              (root / "d" / "SaveData_GameSet.dat").string());
    // Joining a path with one that starts with a slash replaces the left side, so file() has to
    // drop that slash to stay inside the data folder.
    EXPECT_EQ(DataFolder::file("/SaveData_GameSet.dat"), root / "d" / "SaveData_GameSet.dat");
}

TEST_F(PlatformFolderTest, AtomicWriteCreatesTheFolderReplacesTheFileAndLeavesNoTemporaries) {
    fs::path f = DataFolder::file("/SaveData_CountData.dat");
    EXPECT_FALSE(fs::exists(DataFolder::path()));  // created on demand only
    ASSERT_TRUE(DataFolder::writeFileAtomic(f, "first"));
    // The length is given because the content holds a zero byte: without it the string would end
    // after "se". It shows that the file is handled as bytes, not as C text.
    ASSERT_TRUE(DataFolder::writeFileAtomic(f, std::string("se\0cond", 7)));
    EXPECT_EQ(DataFolder::readFile(f).value(), std::string("se\0cond", 7));
    EXPECT_EQ(filesIn(DataFolder::path()), (std::vector<std::string>{"SaveData_CountData.dat"}));

    auto missing = DataFolder::readFile(DataFolder::file("none.dat"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no file"), std::string::npos);
    EXPECT_FALSE(DataFolder::exists(DataFolder::file("none.dat")));
}

TEST_F(PlatformFolderTest, AFailedWriteKeepsTheOldContentAndReportsFailure) {
    // A directory where the file should go: the rename fails, and what was there stays.
    fs::path target = DataFolder::file("blocked.dat");
    fs::create_directories(target / "inside");
    Status st = DataFolder::writeFileAtomic(target, "new");
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find("blocked.dat"), std::string::npos) << st.error();
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // The temporary file must be removed on the failure path too, so the blocked folder is the
    // only entry left.
    EXPECT_EQ(filesIn(DataFolder::path()), (std::vector<std::string>{"blocked.dat"}));
    // A folder that cannot be created.
    writeText(root / "plainfile", "x");
    // The parent is an ordinary file, so no folder can be made there, and this is reported through
    // the status like the failed rename.
    EXPECT_FALSE(DataFolder::writeFileAtomic(root / "plainfile" / "a.dat", "y").ok());
}

TEST_F(PlatformFolderTest, SettingsLayerDefaultsFileEnvironmentAndOverrides) {
    Settings defaults;
    EXPECT_EQ(defaults.boardUrl, "http://127.0.0.1:47600");
    EXPECT_EQ(defaults.saveKey.size(), 32u);

    // No file anywhere: the defaults.
    auto plain = Settings::load({});
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain->toJsonText(), defaults.toJsonText());

    // <data folder>/settings.json is read when present.
    writeText(DataFolder::file("settings.json"),
              R"({"board_url":"http://10.0.0.2:1","music_volume":0,"font_face":2,)"
              R"("chat_group_number":"123"})");
    auto fromFile = Settings::load({});
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    EXPECT_EQ(fromFile->boardUrl, "http://10.0.0.2:1");
    // An explicit 0 counts as a value and is not replaced by the default. effects_volume is not in
    // the file and keeps its 1.0.
    EXPECT_EQ(fromFile->musicVolume, 0.0f);
    EXPECT_EQ(fromFile->fontFace, 2);
    EXPECT_EQ(fromFile->chatGroupNumber, "123");
    EXPECT_EQ(fromFile->effectsVolume, 1.0f);

    // The environment beats the file, --set beats the environment.
    setEnv("SD_BOARD_URL", "http://127.0.0.1:5000");
    setEnv("SD_MASTER_VOLUME", "0.25");
    SettingsSources src;
    // master_volume is now given as 0.25 by the environment and 0.5 here, so the result shows
    // which layer wins. Both arrive as text and are converted to the type of the setting.
    src.overrides = {{"master_volume", "0.5"}, {"ad_placement_revive", "rv-9"}};
    auto layered = Settings::load(src);
    ASSERT_TRUE(layered.ok()) << layered.error();
    EXPECT_EQ(layered->boardUrl, "http://127.0.0.1:5000");
    EXPECT_EQ(layered->masterVolume, 0.5f);
    EXPECT_EQ(layered->adPlacementRevive, "rv-9");
    // With the environment layer off, board_url falls back to the value from the file.
    src.useEnvironment = false;
    EXPECT_EQ(Settings::load(src)->boardUrl, "http://10.0.0.2:1");
}

TEST_F(PlatformFolderTest, SettingsErrorsNameTheFileAndTheKey) {
    fs::path file = root / "custom.json";
    struct Case {
        const char* text;
        const char* error;
    };
    // The rows cover wrong types, values of the right type that break a rule of their key, and
    // text that is not valid JSON. The last one ends after five characters, hence column 6.
    const Case cases[] = {
        {R"({"board_url":5})", "board_url: expected a string"},
        {R"({"board_url":"ftp://x"})", "board_url: expected an http:// or https:// address"},
        {R"({"save_key":"short"})", "save_key: expected exactly 32 characters"},
        {R"({"music_volume":"loud"})", "music_volume: expected a number"},
        {R"({"music_volume":1.5})", "music_volume: expected a number from 0 to 1"},
        {R"({"font_face":1.5})", "font_face: expected an integer"},
        {R"([1])", "expected an object"},
        {R"({"a":)", "line 1, column 6"},
    };
    for (const Case& c : cases) {
        writeText(file, c.text);
        SettingsSources src;
        src.configFile = file.string();
        auto r = Settings::load(src);
        ASSERT_FALSE(r.ok()) << c.text;
        // rfind with position 0 matches at the start only, so this checks that the message begins
        // with the file's path.
        EXPECT_EQ(r.error().rfind(file.string() + ": ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }

    // Unknown keys only warn, naming the file and the key.
    writeText(file, R"({"board_url":"http://a:1","boardUrl":"typo"})");
    LogCapture log;
    SettingsSources src;
    src.configFile = file.string();
    auto r = Settings::load(src);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(log.contains(file.string() + ": boardUrl: unknown setting"));

    // A file that was asked for by name must exist, unlike the settings.json in the data folder,
    // which may be absent.
    src.configFile = (root / "missing.json").string();
    EXPECT_NE(Settings::load(src).error().find("missing.json: the settings file does not exist"),
              std::string::npos);
    setEnv("SD_EFFECTS_VOLUME", "half");
    EXPECT_EQ(Settings::load({}).error(),
              "environment SD_EFFECTS_VOLUME: effects_volume: expected a number");
    // Removed so that the next error can only come from the override.
    unsetEnv("SD_EFFECTS_VOLUME");
    SettingsSources bad;
    bad.overrides = {{"no_such_key", "1"}};
    EXPECT_EQ(Settings::load(bad).error(), "--set no_such_key: unknown setting");
}

TEST_F(PlatformFolderTest, CommandLineFlagsAreTakenOutAndConfigureInstalls) {
    // Mixes flags followed by their value with one in the --config=path form, between arguments
    // that belong to other code.
    std::vector<std::string> args = {"--seed",
                                     "7",
                                     "--data-dir",
                                     (root / "dd").string(),
                                     "--set",
                                     "board_url=http://h:1/x=y",
                                     "--config=" + (root / "c.json").string(),
                                     "--headless"};
    writeText(root / "c.json", R"({"chat_group_number":"42"})");
    auto src = SettingsSources::fromArgs(args);
    ASSERT_TRUE(src.ok()) << src.error();
    // The flags are removed together with their values, and what remains keeps its order for the
    // next parser.
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "7", "--headless"}));
    EXPECT_EQ(src->dataDir, (root / "dd").string());
    ASSERT_EQ(src->overrides.size(), 1u);
    // The text is split at the first equals sign only, so a value may contain more of them.
    EXPECT_EQ(src->overrides[0].second, "http://h:1/x=y");

    // Applies the data folder and installs the merged settings for the whole program; TearDown
    // undoes both.
    ASSERT_TRUE(Settings::configure(src.value()));
    EXPECT_EQ(DataFolder::path(), root / "dd");
    EXPECT_EQ(Settings::current().chatGroupNumber, "42");
    EXPECT_EQ(Settings::current().boardUrl, "http://h:1/x=y");

    std::vector<std::string> dangling = {"--config"};
    // A flag with its value missing is an error, not something to skip.
    EXPECT_FALSE(SettingsSources::fromArgs(dangling).ok());
    std::vector<std::string> noEquals = {"--set", "board_url"};
    EXPECT_FALSE(SettingsSources::fromArgs(noEquals).ok());
}

TEST_F(PlatformFolderTest, FontFallsBackToTheKnownCjkFonts) {
    Settings s;
    // The content is not a real font, so these checks depend on the file being there and not on
    // its being readable as one.
    writeText(root / "mine.ttc", "font");
    s.fontPath = (root / "mine.ttc").string();
    s.fontFace = 1;
    EXPECT_EQ(s.resolveFont()->path, s.fontPath);
    EXPECT_EQ(s.resolveFont()->face, 1);
    s.fontPath = (root / "gone.ttc").string();
    auto r = s.resolveFont();
    // The outcome depends on the fonts installed on the machine, so both are accepted: another
    // font's path, or an error that names the file asked for.
    if (r.ok())
        EXPECT_NE(r->path, s.fontPath);  // one of the system fallbacks
    else
        EXPECT_NE(r.error().find("gone.ttc"), std::string::npos);
}
