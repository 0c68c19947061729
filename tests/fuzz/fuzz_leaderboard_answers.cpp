// The leaderboard's answers as the game reads them: JSON mapped to the answer records
// (AjaxResult, the rank list, the own score, the place). The game's own parser of these
// answers comes with the leaderboard client; until then this maps the same shapes through
// the records' codec, and the client's parser is to be called from here when it lands.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonCodec.h"

namespace {

struct AjaxResult {
    int code = 0;
    std::string msg;
    std::string id;
    SD_JSON_FIELDS(code, msg, id)
};
struct RankData {
    std::string id;
    std::string name;
    int score = 0;
    SD_JSON_FIELDS(id, name, score)
};
struct UrlData {
    std::string msg;
    int code = 0;
    std::vector<RankData> data;
    SD_JSON_FIELDS(msg, code, data)
};
struct UrlMyrankData {
    std::string msg;
    int code = 0;
    RankData data;
    SD_JSON_FIELDS(msg, code, data)
};
struct Myranking {
    std::string msg;
    int code = 0;
    std::int64_t data = 0;
    SD_JSON_FIELDS(msg, code, data)
};

template <class T>
void tryRead(std::string_view text) {
    try {
        T record;
        sd::fromJsonText(text, record, "answer");
        (void)sd::toJsonText(record);
    } catch (const sd::JsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tryRead<AjaxResult>(text);
    tryRead<UrlData>(text);
    tryRead<UrlMyrankData>(text);
    tryRead<Myranking>(text);
    return 0;
}
