#include "game/profile/SaveSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Cipher.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonCodec.h"
#include "engine/platform/Settings.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"
#include "game/profile/GameSet.h"
#include "game/profile/PlayerData.h"

using sd::Log;

SaveSystem& SaveSystem::Instance() {
    static SaveSystem instance;
    return instance;
}

SaveSystem::SaveSystem() : key_(sd::Settings::current().saveKey) {}

std::string SaveSystem::filePath(const char* name) const { return sd::DataFolder::text() + name; }

// ---------------------------------------------------------------- format

std::string SaveSystem::encodeLengthPrefix(std::size_t length) {
    std::string out;
    do {
        unsigned char b = static_cast<unsigned char>(length & 0x7F);
        length >>= 7;
        if (length) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (length);
    return out;
}

std::optional<std::size_t> SaveSystem::decodeLengthPrefix(std::string_view bytes, std::size_t& consumed) {
    std::size_t value = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (i >= bytes.size()) return std::nullopt;
        const auto b = static_cast<unsigned char>(bytes[i]);
        value |= static_cast<std::size_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            consumed = i + 1;
            if (value > bytes.size() - consumed) return std::nullopt;  // runs past the end
            return value;
        }
    }
    return std::nullopt;  // more than five bytes
}

std::optional<std::string> SaveSystem::RijndaelEncrypt(std::string_view text, std::string_view key) {
    auto r = sd::Cipher::encryptToBase64(text, key);
    if (!r) return std::nullopt;
    return std::move(r).value();
}

std::optional<std::string> SaveSystem::RijndaelDecrypt(std::string_view text, std::string_view key) {
    auto r = sd::Cipher::decryptFromBase64(text, key);
    if (!r) return std::nullopt;
    return std::move(r).value();
}

namespace {

/// The list files' text: "-" read as "+", "_" as "/", white space trimmed at both ends.
std::string listText(std::string_view text) {
    std::string mapped(text);
    for (char& c : mapped) {
        if (c == '-') c = '+';
        if (c == '_') c = '/';
    }
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t b = 0, e = mapped.size();
    while (b < e && isSpace(mapped[b])) ++b;
    while (e > b && isSpace(mapped[e - 1])) --e;
    return mapped.substr(b, e - b);
}

}  // namespace

std::optional<std::string> SaveSystem::RijndaelDecryptList(std::string_view text, std::string_view key) {
    return RijndaelDecrypt(listText(text), key);
}

std::optional<std::string> SaveSystem::encodeFile(std::string_view json) const {
    auto text = RijndaelEncrypt(json, key_);
    if (!text) return std::nullopt;
    return encodeLengthPrefix(text->size()) + *text;
}

std::optional<std::string> SaveSystem::decodeFile(std::string_view content, bool listFile,
                                                  std::string& error) const {
    std::size_t consumed = 0;
    auto length = decodeLengthPrefix(content, consumed);
    if (!length) {
        error = "长度前缀损坏或超出文件末尾";
        return std::nullopt;
    }
    std::string text(content.substr(consumed, *length));
    if (listFile) text = listText(text);
    auto plain = sd::Cipher::decryptFromBase64(text, key_);
    if (!plain) {
        error = "无法解密：" + plain.error();
        return std::nullopt;
    }
    return std::move(plain).value();
}

// ---------------------------------------------------------------- files

bool SaveSystem::writeFile(const char* name, const std::string& json) {
    path_ = filePath(name);
    auto content = encodeFile(json);
    if (!content) {
        Log::write("保存失败：", path_, " 密钥无效");
        return false;
    }
    sd::Status s = sd::DataFolder::writeFileAtomic(path_, *content);
    if (!s) {
        Log::write("保存失败：", path_, " ", s.error());
        return false;
    }
    Log::write("保存的数据：", json);
    return true;
}

std::optional<std::string> SaveSystem::readFile(const char* name, bool listFile, bool& missing) {
    path_ = filePath(name);
    Log::write("路径：", path_);
    missing = !sd::DataFolder::exists(path_);
    if (missing) return std::nullopt;
    auto content = sd::DataFolder::readFile(path_);
    if (!content) {
        Log::write("读取失败：", path_, " ", content.error());
        return std::nullopt;
    }
    std::string error;
    auto json = decodeFile(*content, listFile, error);
    if (!json) {
        Log::write("读取失败：", path_, " ", error);
        return std::nullopt;
    }
    Log::write("读取的数据：", *json);
    return json;
}

namespace {

/// Parses a record; a text that does not fit logs the path and the reason.
template <class T>
bool parseRecord(const std::string& json, T& out, const std::string& path) {
    try {
        sd::fromJsonText(json, out, path);
        return true;
    } catch (const std::exception& e) {
        Log::write("读取失败：", e.what());
        return false;
    }
}

}  // namespace

void SaveSystem::Save_Player_Data(const PlayerData& data) { writeFile(kPlayerDataFile, sd::toJsonText(data)); }

std::string SaveSystem::Load_Player_Data() {
    bool missing = false;
    auto json = readFile(kPlayerDataFile, false, missing);
    if (missing) return "0";
    if (!json) return {};
    PlayerData record;
    if (!parseRecord(*json, record, path_)) return {};
    // A text without the list leaves it absent; Instance() hands out an empty one.
    try {
        record.hasItemList = sd::Json::parse(*json).contains("haveItemIdList");
    } catch (...) {
    }
    PlayerData::setPlayerData(std::move(record));
    return *json;
}

void SaveSystem::Save_Game_Data(const GameData& data) { writeFile(kGameDataFile, sd::toJsonText(data)); }

std::optional<std::string> SaveSystem::Load_Game_Data() {
    bool missing = false;
    auto json = readFile(kGameDataFile, false, missing);
    if (missing) {
        GameData bare;
        Save_Game_Data(bare);
        GameData::setGameData(bare);
        return std::nullopt;
    }
    if (!json) return std::nullopt;
    GameData record;
    if (!parseRecord(*json, record, path_)) return std::nullopt;
    GameData::setGameData(std::move(record));
    return json;
}

void SaveSystem::Save_Game_Set(const GameSet& data) { writeFile(kGameSetFile, sd::toJsonText(data)); }

std::optional<std::string> SaveSystem::Load_Game_Set() {
    bool missing = false;
    auto json = readFile(kGameSetFile, false, missing);
    if (missing) {
        Save_Game_Set(GameSet::Instance());
        return std::nullopt;
    }
    if (!json) return std::nullopt;
    GameSet record;
    if (!parseRecord(*json, record, path_)) return std::nullopt;
    GameSet::setGameSet(record);
    return json;
}

void SaveSystem::Save_Count_Data(const CountData& data) { writeFile(kCountDataFile, sd::toJsonText(data)); }

std::optional<std::string> SaveSystem::Load_Count_Data() {
    bool missing = false;
    auto json = readFile(kCountDataFile, false, missing);
    if (missing) {
        Save_Count_Data(CountData::Instance());
        return std::nullopt;
    }
    if (!json) return std::nullopt;
    CountData record;
    if (!parseRecord(*json, record, path_)) return std::nullopt;
    CountData::setCountData(record);
    return json;
}

void SaveSystem::Save_MoudleList_Data(const MoudleList& list) {
    writeFile(kMoudleListFile, sd::toJsonText(list));
}

std::optional<std::vector<Moudle>> SaveSystem::Load_MoudleList_Data() {
    bool missing = false;
    auto json = readFile(kMoudleListFile, true, missing);
    if (!json) return std::nullopt;
    MoudleList list;
    if (!parseRecord(*json, list, path_)) return std::nullopt;
    return list.moudles;
}

void SaveSystem::Save_HaveInitItemList_Data2(const std::vector<int>& list) {
    PlayerData::Instance().haveItemIdList = list;
    writeFile(kItemListFile, sd::toJsonText(list));
}

std::optional<std::vector<int>> SaveSystem::Load_HaveInitItemList_Data2() {
    bool missing = false;
    auto json = readFile(kItemListFile, true, missing);
    if (missing) {
        Save_HaveInitItemList_Data2({3});
        return std::nullopt;
    }
    if (!json) return std::nullopt;
    std::vector<int> list;
    if (!parseRecord(*json, list, path_)) return std::nullopt;
    PlayerData::Instance().haveItemIdList = list;
    Save_Player_Data(PlayerData::Instance());
    return list;
}
