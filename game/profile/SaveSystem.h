#pragma once
// The profile's files in the data folder, one record each: the record as compact JSON
// (keys in field order), enciphered with AES-256-ECB/PKCS7, as Base64 text behind a length
// prefix (7-bit groups, least significant first). A save replaces the whole file (written to
// a temporary file in the same folder, flushed, then renamed over the old one, so an
// interrupted save never loses the previous record) and keeps the replaced file as a backup.
// A load that fails logs why and keeps the shared record as it was; the damaged file is set
// aside (never written over) and the backup is read instead (SaveFileStore has the details).
// Nothing saves by itself: the code that changes a record calls the matching save.
//
// Every scene that can save calls loadProfile() at creation, so no save writes a record that
// this process never read (a best score saved over the stored one, a wallet of zeros).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/MoudleList.h"
#include "game/profile/SaveFileStore.h"

class PlayerData;
class GameData;
class GameSet;
class CountData;
class PlayerPrefs;

class SaveSystem {
public:
    static SaveSystem& Instance();

    static constexpr const char* kPlayerDataFile = "/SaveData_PlayerData.dat";
    static constexpr const char* kGameDataFile = "/SaveData_GameData.dat";
    static constexpr const char* kGameSetFile = "/SaveData_GameSet.dat";
    static constexpr const char* kCountDataFile = "/SaveData_CountData.dat";
    static constexpr const char* kMoudleListFile = "/SaveData_MoudleListData.dat";
    static constexpr const char* kItemListFile = "/SaveData_InitItemListData2.dat";
    static constexpr const char* kPlayerPrefsFile = "/SaveData_PlayerPrefs.dat";

    void Save_Player_Data(const PlayerData& data);
    /// The JSON text read; "0" when the file is missing (the shared record is left as it is).
    std::string Load_Player_Data();
    void Save_Game_Data(const GameData& data);
    /// Missing file: a bare record is saved and becomes the shared one.
    std::optional<std::string> Load_Game_Data();
    void Save_Game_Set(const GameSet& data);
    /// Missing file: the current shared record is saved and stays shared.
    std::optional<std::string> Load_Game_Set();
    void Save_Count_Data(const CountData& data);
    std::optional<std::string> Load_Count_Data();
    void Save_Player_Prefs(const PlayerPrefs& data);
    /// Missing file: the defaults (nothing is written). Present: the read record, clamped into
    /// range, becomes the shared one. (The volumes reach the audio service through
    /// PlayerPrefs::applyAudio, which the game calls once the audio has started.)
    std::optional<std::string> Load_Player_Prefs();
    void Save_MoudleList_Data(const MoudleList& list);
    /// The saved modules, or nothing when the file is missing or unreadable.
    std::optional<std::vector<Moudle>> Load_MoudleList_Data();
    /// Saves the owned-item list and makes it the shared PlayerData's list.
    void Save_HaveInitItemList_Data2(const std::vector<int>& list);
    /// Missing file: [3] is saved and becomes the shared list (returns nothing). Present: the
    /// read list becomes the shared list, PlayerData is saved, and the list is returned.
    std::optional<std::vector<int>> Load_HaveInitItemList_Data2();

    /// Loads every profile record (wallet, progress, settings, best results, owned items, the
    /// player's preferences),
    /// wallet first: what a scene does at creation before anything can be saved.
    void loadProfile();
    /// Saves the wallet and the module list as one: a kill in between leaves both as they were
    /// or both new.
    bool Save_Player_And_MoudleList(const PlayerData& wallet, const MoudleList& list);
    /// Saves the wallet and the progress record as one.
    bool Save_Player_And_Game_Data(const PlayerData& wallet, const GameData& data);

    /// What the player should be told about damaged or unwritable saves since the last call
    /// (handed out once); empty when all is well.
    std::string takeSaveNotice() { return store_.takeNotice(); }
    bool hasSaveNotice() const { return store_.hasNotice(); }
    /// Where each file's content came from in this process.
    SaveFileStore::State stateOf(const char* name) const;
    /// Forgets what was read (tests that change the data folder).
    void forgetReads() { store_.forget(); }

    /// Checks a decoded JSON text against the record of the named file
    /// ("SaveData_CountData.dat" or a path ending in it): the reason it does not fit, empty
    /// when it fits, or nothing for a name that is not one of the profile's files.
    std::optional<std::string> checkText(std::string_view fileName, std::string_view json) const;
    /// True when the file's name is one of the list files (module list, owned items).
    bool isListFile(std::string_view fileName) const;

    /// Base64 of AES-256-ECB-PKCS7 of the text's UTF-8 bytes; nothing on a bad key.
    static std::optional<std::string> RijndaelEncrypt(std::string_view text, std::string_view key);
    /// The reverse; nothing when the text does not decipher.
    static std::optional<std::string> RijndaelDecrypt(std::string_view text, std::string_view key);
    /// Same after mapping "-" to "+" and "_" to "/" and trimming white space at both ends.
    static std::optional<std::string> RijndaelDecryptList(std::string_view text, std::string_view key);

    /// Length prefix of the file format: 7-bit groups, least significant first.
    static std::string encodeLengthPrefix(std::size_t length);
    /// Decodes the prefix at the start of `bytes`; nothing when it is malformed or runs past
    /// the end. On success `consumed` is the prefix's size.
    static std::optional<std::size_t> decodeLengthPrefix(std::string_view bytes, std::size_t& consumed);

    /// The file's whole content for a JSON text (prefix + Base64), or nothing on a bad key.
    std::optional<std::string> encodeFile(std::string_view json) const;
    /// The JSON text of a file's content; nothing (and `error` set) when it does not read back.
    std::optional<std::string> decodeFile(std::string_view content, bool listFile, std::string& error) const;

    /// The file last read or written.
    const std::string& path() const { return path_; }
    /// Full path of a save file in the data folder.
    std::string filePath(const char* name) const;

    /// While held, every save is dropped (and reported done): a demonstration run (the attract
    /// mode) changes the records in memory and nothing on disk. The records are read again
    /// from their files when it ends.
    void holdWrites(bool held) { writesHeld_ = held; }
    bool writesHeld() const { return writesHeld_; }

    /// Not saved: set once the home screen has played (or skipped) its logo this launch.
    bool isLogo = false;

    /// The cipher key (32 ASCII characters) comes from the settings; tests may set another.
    void setKey(std::string key) { key_ = std::move(key); }
    const std::string& key() const { return key_; }

private:
    SaveSystem();
    bool writeFile(const char* name, const std::string& json);
    /// Reads a file through the store (fallbacks, damage kept aside); remembers the path.
    SaveFileStore::Read readFile(const char* name);
    const SaveFileStore::File& file(const char* name) const;

    std::string key_;
    std::string path_;
    bool writesHeld_ = false;
    SaveFileStore store_;
};
