/*
 * Turns each profile record into an enciphered file and back, and keeps the shared records in step
 * with those files. A save goes from the record to JSON text, then through writeFile() to the
 * store, which was given encodeFile() to make the bytes. A load goes the other way: readFile()
 * gets a parsed document from the store, mapRecord() fills a local record, and the shared one is
 * replaced after that has worked. The owned-item list is held twice, in its own file and inside
 * the wallet record, so the wallet has to be read before that list.
 */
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
#include "game/profile/PlayerPrefs.h"

using sd::Log;

namespace {

/// Whether a JSON document fits a record: the reason it does not, or empty.
template <class T>
std::string fitsRecord(const sd::Json& doc) {
    // Runs the real mapping on a throwaway record, so this check and the later load accept the
    // same documents. T needs a default constructor for that.
    try {
        T record;
        sd::fromJson(doc, record, "");
        return {};
    } catch (const std::exception& e) {
        std::string why = e.what();
        // The path passed in is empty, so a message made of path, colon and reason begins with ":
        // ". That start is cut off: ": bad value" becomes "bad value", and other messages stay as
        // they are.
        if (why.rfind(": ", 0) == 0) why.erase(0, 2);
        return why;
    }
}

}  // namespace

SaveSystem& SaveSystem::Instance() {
    // Built on first use. The constructor hands `this` to the store and to GameData, so the
    // instance has to stay at one address.
    static SaveSystem instance;
    return instance;
}

// The two callbacks read key_ when they are called, not now, so a key given to setKey() later
// applies from the next read or write.
SaveSystem::SaveSystem()
    : key_(sd::Settings::current().saveKey),
      store_([this](std::string_view content, bool listFile,
                    std::string& error) { return decodeFile(content, listFile, error); },
             [this](std::string_view json) { return encodeFile(json); }) {
    using File = SaveFileStore::File;
    // file() dereferences its lookup, so a name given to writeFile() or readFile() has to be
    // registered here. The flag marks the list files, whose text passes through listText() when
    // read; the last value is the check for a parsed document.
    store_.add(File{kPlayerDataFile, false, "金币与物品", fitsRecord<PlayerData>});
    store_.add(File{kGameDataFile, false, "游戏进度", fitsRecord<GameData>});
    store_.add(File{kGameSetFile, false, "画面设置", fitsRecord<GameSet>});
    store_.add(File{kCountDataFile, false, "最佳纪录", fitsRecord<CountData>});
    store_.add(File{kMoudleListFile, true, "模块", fitsRecord<MoudleList>});
    store_.add(File{kItemListFile, true, "已有物品", fitsRecord<std::vector<int>>});
    store_.add(File{kPlayerPrefsFile, false, "玩家设置", fitsRecord<PlayerPrefs>});
    // The daily sign-in check reads the progress record afresh from its file.
    GameData::setReloadFromFile([this] { Load_Game_Data(); });
}

// The name constants start with a slash, so no separator is added.
std::string SaveSystem::filePath(const char* name) const { return sd::DataFolder::text() + name; }

// ---------------------------------------------------------------- format

std::string SaveSystem::encodeLengthPrefix(std::size_t length) {
    std::string out;
    // A do loop, so that length 0 still gives one byte, 0x00. For 300 the low seven bits are 44,
    // and because 2 is left over the high bit is set: 0xAC, then 0x02.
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
    // Bytes AC 02 give 44 + (2 << 7) = 300 with consumed = 2. A fifth byte whose high bit is still
    // set ends the loop and is refused.
    for (std::size_t i = 0; i < 5; ++i) {
        if (i >= bytes.size()) return std::nullopt;
        const auto b = static_cast<unsigned char>(bytes[i]);
        value |= static_cast<std::size_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            consumed = i + 1;
            // consumed is at most bytes.size() here, so the subtraction cannot wrap. Bytes after
            // the announced length are accepted, and decodeFile() ignores them.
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
    // The two replaced characters are those in which URL-safe Base64 differs from the standard
    // alphabet, so text in either alphabet comes out the same.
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
    // The prefix counts Base64 characters, not JSON bytes: 20 bytes of JSON are padded to 32,
    // become 44 characters and get the prefix 0x2C.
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
    // The prefix is cut off before the list mapping, because its own bytes can equal '-' or '_'. A
    // length of 5760 is stored as 80 2D, and 2D is '-'; mapped to '+' it would read as 5504.
    std::string text(content.substr(consumed, *length));
    if (listFile) text = listText(text);
    // Calls the cipher directly, since RijndaelDecrypt() drops the error text that is reported
    // below.
    auto plain = sd::Cipher::decryptFromBase64(text, key_);
    if (!plain) {
        error = "无法解密：" + plain.error();
        return std::nullopt;
    }
    return std::move(plain).value();
}

// ---------------------------------------------------------------- files


const SaveFileStore::File& SaveSystem::file(const char* name) const { return *store_.find(name); }

SaveFileStore::State SaveSystem::stateOf(const char* name) const {
    const SaveFileStore::File* f = store_.find(name);
    // An unregistered name reports NotRead, the same as a file not touched yet.
    return f ? store_.state(*f) : SaveFileStore::State::NotRead;
}

std::optional<std::string> SaveSystem::checkText(std::string_view fileName, std::string_view json) const {
    // The part after the last slash is what gets looked up, so a full path and a bare name find
    // the same entry.
    const auto slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const SaveFileStore::File* f = store_.find(fileName);
    if (!f) return std::nullopt;
    auto doc = sd::Json::tryParse(json);
    if (!doc) return "JSON 无效：" + doc.error();
    // A file registered without a check accepts any valid JSON.
    return f->fits ? f->fits(*doc) : std::string();
}

bool SaveSystem::isListFile(std::string_view fileName) const {
    const auto slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const SaveFileStore::File* f = store_.find(fileName);
    return f && f->listFile;
}

bool SaveSystem::writeFile(const char* name, const std::string& json) {
    // Set before the hold is tested, so path() names this file even when the write is dropped.
    path_ = filePath(name);
    if (writesHeld_) return true;
    return store_.write(file(name), json);
}

SaveFileStore::Read SaveSystem::readFile(const char* name) {
    // The loaders pass path_ on to mapRecord() for its messages, so a loader that needs another
    // record must load it before its own readFile().
    path_ = filePath(name);
    Log::write("路径：", path_);
    return store_.read(file(name));
}

namespace {

/// Maps a document that already passed its file's check; a failure here is logged.
template <class T>
bool mapRecord(const sd::Json& doc, T& out, const std::string& path) {
    try {
        // `out` can be partly filled when this throws, so callers pass a local record and share it
        // only after true comes back.
        sd::fromJson(doc, out, path);
        return true;
    } catch (const std::exception& e) {
        Log::write("读取失败：", e.what());
        return false;
    }
}

}  // namespace

// The module list is not loaded here: Load_MoudleList_Data() hands it to its caller and keeps no
// shared copy.
void SaveSystem::loadProfile() {
    Load_Player_Data();
    Load_Game_Data();
    Load_Game_Set();
    Load_Count_Data();
    Load_HaveInitItemList_Data2();
    Load_Player_Prefs();
}

void SaveSystem::Save_Player_Data(const PlayerData& data) { writeFile(kPlayerDataFile, sd::toJsonText(data)); }

// An empty string means the file could not be read or mapped, which keeps that case apart from the
// "0" of a missing file.
std::string SaveSystem::Load_Player_Data() {
    auto read = readFile(kPlayerDataFile);
    if (read.missing) return "0";
    if (!read.text) return {};
    PlayerData record;
    if (!mapRecord(read.doc, record, path_)) return {};
    // A text without the list leaves it absent; Instance() hands out an empty one.
    record.hasItemList = read.doc.contains("haveItemIdList");
    PlayerData::setPlayerData(std::move(record));
    return *read.text;
}

void SaveSystem::Save_Game_Data(const GameData& data) { writeFile(kGameDataFile, sd::toJsonText(data)); }

std::optional<std::string> SaveSystem::Load_Game_Data() {
    auto read = readFile(kGameDataFile);
    if (read.missing) {
        GameData bare;
        // File and memory both hold default progress after this. Progress already in memory is
        // replaced, whereas the settings and best results in memory are kept when their files are
        // missing.
        Save_Game_Data(bare);
        GameData::setGameData(bare);
        return std::nullopt;
    }
    if (!read.text) return std::nullopt;
    GameData record;
    if (!mapRecord(read.doc, record, path_)) return std::nullopt;
    GameData::setGameData(std::move(record));
    return read.text;
}

void SaveSystem::Save_Game_Set(const GameSet& data) { writeFile(kGameSetFile, sd::toJsonText(data)); }

std::optional<std::string> SaveSystem::Load_Game_Set() {
    auto read = readFile(kGameSetFile);
    if (read.missing) {
        Save_Game_Set(GameSet::Instance());
        return std::nullopt;
    }
    if (!read.text) return std::nullopt;
    GameSet record;
    if (!mapRecord(read.doc, record, path_)) return std::nullopt;
    GameSet::setGameSet(record);
    return read.text;
}

void SaveSystem::Save_Count_Data(const CountData& data) { writeFile(kCountDataFile, sd::toJsonText(data)); }

std::optional<std::string> SaveSystem::Load_Count_Data() {
    auto read = readFile(kCountDataFile);
    if (read.missing) {
        Save_Count_Data(CountData::Instance());
        return std::nullopt;
    }
    if (!read.text) return std::nullopt;
    CountData record;
    if (!mapRecord(read.doc, record, path_)) return std::nullopt;
    CountData::setCountData(record);
    return read.text;
}

void SaveSystem::Save_Player_Prefs(const PlayerPrefs& data) {
    // Normalised on the way out as well as on the way in, so the file stays in range even if the
    // shared record does not.
    writeFile(kPlayerPrefsFile, sd::toJsonText(data.normalised()));
}

std::optional<std::string> SaveSystem::Load_Player_Prefs() {
    auto read = readFile(kPlayerPrefsFile);
    if (!read.text) return std::nullopt;  // missing: the defaults stay
    PlayerPrefs record;
    if (!mapRecord(read.doc, record, path_)) return std::nullopt;
    PlayerPrefs::setPlayerPrefs(record.normalised());
    return read.text;
}

void SaveSystem::Save_MoudleList_Data(const MoudleList& list) {
    writeFile(kMoudleListFile, sd::toJsonText(list));
}

std::optional<std::vector<Moudle>> SaveSystem::Load_MoudleList_Data() {
    auto read = readFile(kMoudleListFile);
    if (!read.text) return std::nullopt;
    MoudleList list;
    if (!mapRecord(read.doc, list, path_)) return std::nullopt;
    return list.moudles;
}

bool SaveSystem::Save_Player_And_MoudleList(const PlayerData& wallet, const MoudleList& list) {
    // Two files are written but path() can name one: the module list here, the progress file in
    // Save_Player_And_Game_Data().
    path_ = filePath(kMoudleListFile);
    if (writesHeld_) return true;
    return store_.writeTogether({{&file(kPlayerDataFile), sd::toJsonText(wallet)},
                                 {&file(kMoudleListFile), sd::toJsonText(list)}});
}

bool SaveSystem::Save_Player_And_Game_Data(const PlayerData& wallet, const GameData& data) {
    path_ = filePath(kGameDataFile);
    if (writesHeld_) return true;
    return store_.writeTogether({{&file(kPlayerDataFile), sd::toJsonText(wallet)},
                                 {&file(kGameDataFile), sd::toJsonText(data)}});
}

void SaveSystem::Save_HaveInitItemList_Data2(const std::vector<int>& list) {
    // The shared wallet changes even while writes are held. The wallet's own file is not written
    // here.
    PlayerData::Instance().haveItemIdList = list;
    writeFile(kItemListFile, sd::toJsonText(list));
}

std::optional<std::vector<int>> SaveSystem::Load_HaveInitItemList_Data2() {
    // This load writes the wallet back: it must hold what the wallet's file holds, not a
    // fresh record of zeros.
    if (stateOf(kPlayerDataFile) == SaveFileStore::State::NotRead) Load_Player_Data();
    auto read = readFile(kItemListFile);
    if (read.missing) {
        Save_HaveInitItemList_Data2({3});
        return std::nullopt;
    }
    if (!read.text) return std::nullopt;
    std::vector<int> list;
    if (!mapRecord(read.doc, list, path_)) return std::nullopt;
    // The list's own file wins over the copy in the wallet: with [3, 5] in the wallet and [3, 7]
    // in this file, the shared wallet ends with [3, 7] and is saved that way.
    PlayerData::Instance().haveItemIdList = list;
    // After a lost wallet, memory does not hold what the player had, and saving it would put those
    // values on disk as the wallet.
    if (stateOf(kPlayerDataFile) == SaveFileStore::State::Lost)
        Log::write("钱包存档未能读取，这次不写回：", filePath(kPlayerDataFile));
    else
        Save_Player_Data(PlayerData::Instance());
    return list;
}
