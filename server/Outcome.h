#pragma once
// How a leaderboard request ended: 0 for success, otherwise the refusal code the client
// receives in `code`, with the Chinese message it shows the player in `msg`, and the HTTP
// status the answer goes out with. Refusals the player can act on (a taken or bad name, an
// unknown name, a bad score, a failed check) travel with status 200, because the game shows
// `msg` only for answers it could read; transport-level refusals use their HTTP status.
#include <string_view>

#include "server/NameRules.h"

namespace sd::board {

enum class Outcome : int {
    Ok = 0,
    NameTaken = 1001,
    NameInvalid = 1002,
    UnknownName = 1003,
    BadScore = 1004,
    CheckFailed = 1005,
    TooManyRequests = 1006,
    BadRequest = 1007,
    BodyTooLarge = 1008,
    StorageFailed = 1009,
    NotFound = 1010,
    MethodNotAllowed = 1011,
};

class OutcomeText {
public:
    static int code(Outcome o) { return static_cast<int>(o); }
    static std::string_view message(Outcome o);
    /// The message for a refused name, by what is wrong with it.
    static std::string_view nameMessage(NameProblem p);
    static int httpStatus(Outcome o);
};

}  // namespace sd::board
