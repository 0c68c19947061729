#pragma once
// Registers the pilot's name with the leaderboard, from the name console: a blocking form POST
// on the main thread (the terminal waits for the answer, at most HttpUtils::kRegisterTimeout
// seconds for each of connecting, sending and reading). A success keeps the upload token the
// server hands out (BoardToken); a success or a failure to reach the server takes the name into
// the profile and saves it; a refusal leaves the profile alone so the pilot can type again.
#include <string>

class NameRegistration {
public:
    enum class Kind {
        Registered,  // the server took the name; `id` is the registration number
        Refused,     // the server refused the name; `message` says why
        Offline,     // no answer; the name is kept locally, the upload registers it later
    };
    struct Result {
        Kind kind = Kind::Offline;
        std::string id;       // Registered only
        std::string message;  // what the robot says
    };

    static constexpr const char* kOfflineText = "网络出错，未注册线上排行榜";

    /// Sends the name to "/morvu/setname" on the leaderboard's base address (the settings').
    static Result registerName(const std::string& name);
    /// The same against another base address ("http://127.0.0.1:47600").
    static Result registerName(const std::string& name, const std::string& baseUrl);
    /// "第 [" + id + "] 位宇航员已注册".
    static std::string registeredText(const std::string& id);
};
