#pragma once
// What the save tests start from: an empty data folder of their own, the shipped cipher key,
// and the state of a new launch (no shared record, nothing read yet), with the raw bytes of
// the folder's files to look at and to damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"
#include "game/profile/PlayerPrefs.h"
#include "game/profile/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace sd::test {

class SaveFolderFixture : public ::testing::Test {
protected:
    TempDir dir;
    SaveSystem& save = SaveSystem::Instance();

    void SetUp() override {
        DataFolder::setPath(dir.path());
        save.setKey(Settings{}.saveKey);
        newProcess();
    }
    void TearDown() override { DataFolder::setPath({}); }

    /// What a new launch starts with: no shared records, nothing read yet.
    void newProcess() {
        PlayerData::resetShared();
        GameData::resetShared();
        GameSet::resetShared();
        PlayerPrefs::resetShared();
        CountData::resetShared();
        save.forgetReads();
    }
    /// The path of a save file ("/SaveData_....dat") in the folder.
    std::string file(const char* name) const { return dir.str() + name; }

    static std::string readAll(const std::filesystem::path& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    static void writeAll(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
};

}  // namespace sd::test
