/*
 * Keeps a single name and token pair in one file, so saving for a new name replaces the previous
 * pilot's token. Reading decodes, parses and finally matches the name, and a failure at one of
 * these steps gives the same empty result as having no token.
 */
#include "game/leaderboard/BoardToken.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/profile/SaveSystem.h"

using sd::Log;

std::optional<std::string> BoardToken::forName(const std::string& playerName) {
    SaveSystem& save = SaveSystem::Instance();
    const std::string path = save.filePath(kFile);
    // Having no file yet is an ordinary state, so it returns without a log line.
    if (!sd::DataFolder::exists(path)) return std::nullopt;
    auto content = sd::DataFolder::readFile(path);
    if (!content) {
        Log::write("读取失败：", path, " ", content.error());
        return std::nullopt;
    }
    std::string error;
    auto json = save.decodeFile(*content, false, error);
    if (!json) {
        Log::write("读取失败：", path, " ", error);
        return std::nullopt;
    }
    BoardToken record;
    try {
        sd::fromJsonText(*json, record, path);
    } catch (const std::exception&) {
        Log::write("读取失败：", path, " 内容无效");  // the text itself holds the secret
        return std::nullopt;
    }
    // A token saved for "A" is not handed out when "B" asks.
    if (record.token.empty() || record.name != playerName) return std::nullopt;
    return record.token;
}

bool BoardToken::save(const std::string& playerName, const std::string& token) {
    SaveSystem& save = SaveSystem::Instance();
    const std::string path = save.filePath(kFile);
    BoardToken record{playerName, token};
    // Encoding comes first, so when it fails the earlier file has not been touched.
    auto content = save.encodeFile(sd::toJsonText(record));
    if (!content) {
        Log::write("保存失败：", path, " 密钥无效");
        return false;
    }
    if (sd::Status s = sd::DataFolder::writeFileAtomic(path, *content); !s) {
        Log::write("保存失败：", path, " ", s.error());
        return false;
    }
    return true;
}

void BoardToken::clear() {
    // With an error_code, remove reports failure without throwing, and a missing file is no error.
    std::error_code ec;
    std::filesystem::remove(SaveSystem::Instance().filePath(kFile), ec);
}
