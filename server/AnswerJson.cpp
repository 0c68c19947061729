/*
 * Builds the leaderboard's JSON answers by appending text straight to one string, with no JSON
 * tree in between. Texts go through appendString for quoting and escaping, while numbers and fixed
 * keys are written as they are. The row and head helpers leave their object open, so a caller can
 * add fields and must write the closing braces itself.
 */
#include "server/AnswerJson.h"

#include "engine/core/TextEscape.h"

namespace sd::board {
namespace {

// Left open because myRank adds "ranking" to the same object, while rankList closes it at once.
// The id is written as a quoted string, the score as a bare number.
void appendRow(std::string& out, const RankRow& r) {
    out += "{\"id\":\"";
    out += std::to_string(r.id);
    out += "\",\"name\":";
    AnswerJson::appendString(out, r.name);
    out += ",\"score\":";
    out += std::to_string(r.score);
}

void appendHead(std::string& out, Outcome outcome, std::string_view msg) {
    out += "{\"msg\":";
    AnswerJson::appendString(out, msg);
    out += ",\"code\":";
    out += std::to_string(OutcomeText::code(outcome));
}

constexpr std::string_view kOk = "成功";

}  // namespace

void AnswerJson::appendString(std::string& out, std::string_view s) {
    sd::escape::appendJsonString(out, s);
}

std::string AnswerJson::ajax(Outcome outcome, std::string_view msg, std::string_view id,
                             std::string_view token) {
    std::string out = "{\"code\":";
    out += std::to_string(OutcomeText::code(outcome));
    out += ",\"msg\":";
    appendString(out, msg);
    out += ",\"id\":";
    appendString(out, id);
    if (!token.empty()) {
        out += ",\"token\":";
        appendString(out, token);
    }
    out += '}';
    return out;
}

std::string AnswerJson::rankList(const std::vector<RankRow>& rows) {
    std::string out;
    // A rough 48 bytes a row to save regrowth: 10 rows reserve 528 bytes, and longer names just
    // make the string grow.
    out.reserve(48 + rows.size() * 48);
    appendHead(out, Outcome::Ok, kOk);
    out += ",\"data\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) out += ',';
        appendRow(out, rows[i]);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string AnswerJson::myRank(const Standing& s) {
    std::string out;
    appendHead(out, Outcome::Ok, kOk);
    out += ",\"data\":";
    appendRow(out, s.row);
    out += ",\"ranking\":";
    out += std::to_string(s.place);
    // Two braces: one for the row inside "data", one for the answer.
    out += "}}";
    return out;
}

std::string AnswerJson::myRanking(std::uint64_t place) {
    std::string out;
    appendHead(out, Outcome::Ok, kOk);
    out += ",\"data\":";
    out += std::to_string(place);
    out += '}';
    return out;
}

std::string AnswerJson::readRefusal(Outcome outcome, std::string_view msg) {
    std::string out;
    appendHead(out, outcome, msg);
    out += '}';
    return out;
}

std::string AnswerJson::health(std::string_view kind, std::uint64_t names) {
    std::string out;
    appendHead(out, Outcome::Ok, "ok");
    out += ",\"backend\":";
    appendString(out, kind);
    out += ",\"names\":";
    out += std::to_string(names);
    out += '}';
    return out;
}

}  // namespace sd::board
