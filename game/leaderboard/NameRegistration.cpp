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

NameRegistration::Result NameRegistration::registerName(const std::string& name) {
    return registerName(name, sd::Settings::current().boardUrl);
}

NameRegistration::Result NameRegistration::registerName(const std::string& name,
                                                        const std::string& baseUrl) {
    Result result;
    try {
        AjaxResult answer = HttpUtils::formAjaxResult(
            HttpUtils::Post(baseUrl + "/morvu/setname", {{"name", name}}, HttpUtils::kRegisterTimeout));
        if (answer.code() != 0) {
            result.kind = Kind::Refused;
            result.message = answer.msg().empty() ? std::string("名字无效") : answer.msg();
            return result;
        }
        result.kind = Kind::Registered;
        result.id = answer.id();
        result.message = registeredText(answer.id());
        if (!answer.token().empty()) BoardToken::save(name, answer.token());
    } catch (const HttpUtils::Error& e) {
        Log::write("注册失败：", e.what());
        result.kind = Kind::Offline;
        result.message = kOfflineText;
    }
    takeName(name);
    return result;
}
