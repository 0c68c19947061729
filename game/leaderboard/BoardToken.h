#pragma once
// The pilot's leaderboard upload token, kept beside the profile in its own save file
// ("/SaveData_BoardToken.dat", enciphered like the other save files). The token belongs to the
// name it was issued for: a profile whose name has no token (registered while offline, or
// renamed) registers again before its next upload. The token is a secret: it is never
// written to the log, shown, or put into a save file in the clear.
#include <optional>
#include <string>

#include "engine/platform/JsonCodec.h"

class BoardToken {
public:
    static constexpr const char* kFile = "/SaveData_BoardToken.dat";

    std::string name;
    std::string token;
    SD_JSON_FIELDS(name, token)

    /// The saved token if it was issued for `playerName`; nothing otherwise (no file, another
    /// name, an unreadable file: each logged without the token).
    static std::optional<std::string> forName(const std::string& playerName);
    /// Saves the token for the name (replacing any earlier one). Main thread only.
    static bool save(const std::string& playerName, const std::string& token);
    /// Removes the saved token.
    static void clear();
};
