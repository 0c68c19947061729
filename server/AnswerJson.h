#pragma once
// The compact JSON answers of the leaderboard routes, with keys named exactly as the
// client's records have them: AjaxResult (code, msg, id; token for a registration),
// UrlData (msg, code, data: [RankData {id, name, score}]), UrlMyrankData (msg, code, data:
// Myrank {id, name, score, ranking}) and Myranking (msg, code, data). Refused reads carry no
// `data`, which is how the client tells them apart. Texts are UTF-8, escaped for JSON.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/BoardStore.h"

namespace sd::board {

class AnswerJson {
public:
    /// Appends s as a quoted JSON string (quotes, backslashes and control bytes escaped).
    static void appendString(std::string& out, std::string_view s);

    static std::string ajax(Outcome outcome, std::string_view msg, std::string_view id = {},
                            std::string_view token = {});
    static std::string rankList(const std::vector<RankRow>& rows);
    static std::string myRank(const Standing& s);
    static std::string myRanking(std::uint64_t place);
    /// A refused read: {"msg":...,"code":...}.
    static std::string readRefusal(Outcome outcome, std::string_view msg);
    static std::string health(std::string_view kind, std::uint64_t names);
};

}  // namespace sd::board
