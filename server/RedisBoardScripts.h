#pragma once
// The Lua scripts of the shared leaderboard store, and where each of its keys goes in their
// KEYS. Every change to the board is one of these scripts, so it is atomic across the
// servers on one Redis (see RedisBoardStore.h for the layout).
#include <cstddef>
#include <string>

namespace sd::board::redis_board {

extern const char* const kRegisterScript;
extern const std::string kConfirmScript;
extern const std::string kSweepScript;
extern const char* const kWithdrawScript;
extern const char* const kSubmitScript;
extern const char* const kStandingScript;
extern const char* const kTopScript;
extern const char* const kImportScript;
extern const char* const kRateScript;

// The same scripts as strings, for the event-loop side.
extern const std::string kRegisterScriptText;
extern const std::string kStandingScriptText;
extern const std::string kTopScriptText;
extern const std::string kSubmitScriptText;

// Where each key is in Impl::keys (KEYS[i + 1] in the scripts).
enum Key : std::size_t {
    kNames, kTokens, kRank, kNextSeq, kTopVersion, kNextId, kFolded, kUnconfirmed, kUnconfirmedKeys,
    kKeyCount
};
// The keys of the uploads' and the reads' scripts: the first ones.
constexpr std::size_t kBoardKeys = kTopVersion + 1;
// Moved by every change of a name's record or place (see the scripts).
constexpr std::size_t kBoardVersion = kNextSeq;

}  // namespace sd::board::redis_board
