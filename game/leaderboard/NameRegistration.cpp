/*
 * Sends a pilot's name to the leaderboard and applies the answer to the saved profile.
 * registerName only starts the request; settle later sorts the answer into registered, refused or
 * offline, and both accepted outcomes end in takeName. The caller's callback runs last, so it
 * already sees the updated profile.
 */
#include "game/leaderboard/NameRegistration.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/leaderboard/AjaxResult.h"
#include "game/leaderboard/BoardToken.h"
#include "game/leaderboard/HttpUtils.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"

using sd::Log;

namespace {

void takeName(const std::string& name) {
    GameData& g = GameData::Instance();
    g.playerName = name;
    SaveSystem::Instance().Save_Game_Data(g);
}

}  // namespace

std::string NameRegistration::registeredText(const std::string& id) {
    return "第 [" + id + "] 位宇航员已注册";
}

sd::HttpRequest NameRegistration::registerName(const std::string& name, Done onDone) {
    return registerName(name, sd::Settings::current().boardUrl, std::move(onDone));
}

sd::HttpRequest NameRegistration::registerName(const std::string& name,
                                               const std::string& baseUrl, Done onDone) {
    // The name and callback are captured by value because the answer arrives after this function
    // has returned.
    return sd::HttpClient::postFormAsync(
        baseUrl + "/morvu/setname", {{"name", name}},
        [name, onDone = std::move(onDone)](const sd::HttpResult& answer) {
            const Result r = settle(name, answer);
            if (onDone) onDone(r);
        },
        HttpUtils::options(HttpUtils::kRegisterTimeout));
}

NameRegistration::Result NameRegistration::settle(const std::string& name,
                                                  const sd::HttpResult& answer) {
    Result result;
    try {
        AjaxResult a = HttpUtils::ajaxAnswer(answer);
        // Returns before takeName, so a refused name never reaches the profile. Code 1 with an
        // empty msg gives "名字无效".
        if (a.code() != 0) {
            result.kind = Kind::Refused;
            result.message = a.msg().empty() ? std::string("名字无效") : a.msg();
            return result;
        }
        result.kind = Kind::Registered;
        result.id = a.id();
        result.message = registeredText(a.id());
        // The result of saving is not consulted: the outcome stays Registered, and a later lookup
        // simply finds no token.
        if (!a.token().empty()) BoardToken::save(name, a.token());
    } catch (const HttpUtils::Error& e) {
        Log::write("注册失败：", e.what());
        result.kind = Kind::Offline;
        result.message = kOfflineText;
    }
    takeName(name);
    return result;
}
