// The save files' decoder: length prefix, Base64 (and the list files' URL-safe letters), the
// cipher and its padding, UTF-8, the JSON and whether it fits each record. The first byte
// (its top bit: read as a list file; the rest modulo 3: the mode)
// picks what the rest of the input is, so every stage is reached, not only the first:
//   0: a whole file's content;  1: the Base64 text behind a correct prefix;
//   2: a JSON text, enciphered and written as a file, then read back (must come back equal).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "game/profile/SaveSystem.h"

namespace {

const char* const kFiles[] = {SaveSystem::kPlayerDataFile, SaveSystem::kGameDataFile,
                              SaveSystem::kGameSetFile,    SaveSystem::kCountDataFile,
                              SaveSystem::kMoudleListFile, SaveSystem::kItemListFile,
                              SaveSystem::kPlayerPrefsFile};

void checkEveryRecord(const SaveSystem& save, const std::string& json) {
    for (const char* f : kFiles) (void)save.checkText(f, json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (sd::Log::setConsoleEnabled(false), true);
    (void)quiet;
    if (size < 1) return 0;
    SaveSystem& save = SaveSystem::Instance();
    const int mode = (data[0] & 0x7F) % 3;
    const bool list = (data[0] & 0x80) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    switch (mode) {
        case 0: {
            std::size_t consumed = 0;
            (void)SaveSystem::decodeLengthPrefix(rest, consumed);
            if (auto json = save.decodeFile(rest, list, error)) checkEveryRecord(save, *json);
            break;
        }
        case 1: {
            std::string content = SaveSystem::encodeLengthPrefix(rest.size()) + std::string(rest);
            if (auto json = save.decodeFile(content, list, error)) checkEveryRecord(save, *json);
            break;
        }
        case 2: {
            auto content = save.encodeFile(rest);
            if (!content) std::abort();  // the key is good: enciphering never fails
            auto back = save.decodeFile(*content, list, error);
            if (!back || *back != rest) std::abort();
            checkEveryRecord(save, *back);
            break;
        }
    }
    return 0;
}
