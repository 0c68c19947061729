// The leaderboard client speaking to the real server: names travel unchanged in form bodies
// and queries, the registration keeps its token (enciphered, never in the log), the upload
// carries it, and failures become the game's own messages without blocking for long.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "LeaderboardFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JsonReader.h"
#include "game/leaderboard/AjaxResult.h"
#include "game/leaderboard/BoardToken.h"
#include "game/leaderboard/HttpUtils.h"
#include "game/leaderboard/NameRegistration.h"
#include "game/leaderboard/ScoreUpload.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"

namespace sd::test {
namespace {

using Clock = std::chrono::steady_clock;

class ClientProtocolTest : public LeaderboardFixture {
protected:
    // The messages the upload hands to the main thread.
    std::vector<std::string> heard;
    Subscription listening = ScoreUpload::onMessage([this](const std::string& m) { heard.push_back(m); });

    void uploadAndWait(int score, const std::string& base = {}) {
        if (base.empty())
            ScoreUpload::start(score);
        else
            ScoreUpload::start(score, base);
        ASSERT_TRUE(ScoreUpload::waitIdle(30));
        frames(1);  // the message comes through the main thread
    }
    JsonReader standing(const std::string& name) {
        return JsonReader::parseText(getFromServer("/morvu/getscore?name=" + escape::percentEncode(name)), "getscore");
    }
};

TEST_F(ClientProtocolTest, NamesReachTheServerUnchangedInBodyAndQuery) {
    const char* names[] = {"abc", "a b&c", "测试 a&b", "宇航员=1+2%", "飞行员 小明"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        NameRegistration::Result r = registerName(name);
        ASSERT_EQ(r.kind, NameRegistration::Kind::Registered) << r.message;
        EXPECT_EQ(r.message, "第 [" + r.id + "] 位宇航员已注册");
        EXPECT_EQ(GameData::Instance().playerName, name);
        uploadAndWait(120);
        EXPECT_TRUE(heard.empty()) << heard.front();
        JsonReader s = standing(name);  // the name through the query
        EXPECT_EQ(s["data"]["name"].asString(), name);
        EXPECT_EQ(s["data"]["score"].asInt64(), 120);
    }
    // Reloaded from its file, the profile keeps the last name.
    GameData::resetShared();
    SaveSystem::Instance().Load_Game_Data();
    EXPECT_EQ(GameData::Instance().playerName, "飞行员 小明");
}

TEST_F(ClientProtocolTest, UploadBodyStartsWithNameAndScoreAndCarriesTheToken) {
    GameData::Instance().playerName = "abc";
    ASSERT_TRUE(BoardToken::save("abc", "00112233445566778899aabbccddeeff"));
    CaptureServer capture;
    uploadAndWait(120, capture.url());
    EXPECT_EQ(capture.lastPath(), "/morvu/updateScoreByName");
    EXPECT_EQ(capture.lastBody(), "name=abc&score=120&token=00112233445566778899aabbccddeeff");
    EXPECT_TRUE(heard.empty());
}

TEST_F(ClientProtocolTest, TokenIsKeptEncipheredAndNeverLogged) {
    LogCapture log;
    NameRegistration::Result r = registerName("secret pilot");
    ASSERT_EQ(r.kind, NameRegistration::Kind::Registered);
    std::optional<std::string> token = BoardToken::forName("secret pilot");
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 32u);
    EXPECT_FALSE(BoardToken::forName("another pilot"));  // a token belongs to its name
    uploadAndWait(300);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(standing("secret pilot")["data"]["score"].asInt64(), 300);

    auto file = DataFolder::readFile(SaveSystem::Instance().filePath(BoardToken::kFile));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find(*token), std::string::npos);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(*token), std::string::npos) << line;
}

TEST_F(ClientProtocolTest, RefusalsAndFailuresBecomeTheGamesMessages) {
    registerOnServer("taken");
    GameData::Instance().playerName = "before";
    NameRegistration::Result refused = registerName("taken");
    EXPECT_EQ(refused.kind, NameRegistration::Kind::Refused);
    EXPECT_EQ(refused.message, "这个名字已被其他宇航员使用，请换一个");
    EXPECT_EQ(GameData::Instance().playerName, "before");  // the pilot types again

    // An upload with a token of another name is refused with the server's message.
    BoardToken::save("before", "00112233445566778899aabbccddeeff");
    registerOnServer("before");
    uploadAndWait(50);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "身份校验失败，分数未记录");

    // Nobody listening (the scene has gone): the message is only logged.
    heard.clear();
    listening.reset();
    LogCapture log;
    uploadAndWait(50, "http://127.0.0.1:1");
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log.contains("服务器连接失败，分数未上传"));
}

TEST_F(ClientProtocolTest, OfflineRegistrationKeepsTheNameAndRegistersAtTheNextUpload) {
    board->stop();
    NameRegistration::Result r = registerName("离线 pilot");
    EXPECT_EQ(r.kind, NameRegistration::Kind::Offline);
    EXPECT_EQ(r.message, "网络出错，未注册线上排行榜");
    EXPECT_EQ(GameData::Instance().playerName, "离线 pilot");
    EXPECT_FALSE(BoardToken::forName("离线 pilot"));
    uploadAndWait(90);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "服务器连接失败，分数未上传");

    // The server is back: the next upload registers the name first and keeps its token.
    heard.clear();
    board = std::make_unique<board::test::BoardProcess>(
        *boardDir, std::vector<std::string>{"--write-rate", "0", "--read-rate", "0", "--access-log", "off"});
    useBoard(boardUrl());
    uploadAndWait(90);
    EXPECT_TRUE(heard.empty()) << heard.front();
    EXPECT_TRUE(BoardToken::forName("离线 pilot"));
    EXPECT_EQ(standing("离线 pilot")["data"]["score"].asInt64(), 90);
}

TEST_F(ClientProtocolTest, AHangingServerHoldsNoFrameAndEndsWithItsTimeOut) {
    HangingServer hang;
    GameData::Instance().playerName = "before";
    // The registration returns at once; frames go on while it waits; its answer is the
    // time-out, after which the name is kept offline.
    std::optional<NameRegistration::Result> answer;
    auto t0 = Clock::now();
    HttpRequest request = NameRegistration::registerName(
        "patient", hang.url(), [&answer](const NameRegistration::Result& r) { answer = r; });
    EXPECT_TRUE(request.pending());
    EXPECT_EQ(GameData::Instance().playerName, "before") << "taken before any answer";
    int framesWhileWaiting = 0;
    ASSERT_TRUE(framesUntil(
        [&] {
            if (answer) return true;
            ++framesWhileWaiting;
            return false;
        },
        30));
    double waited = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_GT(framesWhileWaiting, 10);
    EXPECT_EQ(answer->kind, NameRegistration::Kind::Offline);
    EXPECT_EQ(GameData::Instance().playerName, "patient");
    EXPECT_LT(waited, HttpUtils::kRegisterTimeout * 3 + 1);
    EXPECT_GE(waited, HttpUtils::kRegisterTimeout * 0.8);

    // Dropping a registration still out drops its answer: the profile is left alone.
    GameData::Instance().playerName = "before";
    answer.reset();
    request = NameRegistration::registerName(
        "dropped", hang.url(), [&answer](const NameRegistration::Result& r) { answer = r; });
    request.cancel();
    frames(2);
    EXPECT_FALSE(answer);
    EXPECT_EQ(GameData::Instance().playerName, "before");

    // The upload to it: starting it returns at once.
    t0 = Clock::now();
    ScoreUpload::start(10, hang.url());
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 0.5);
    EXPECT_EQ(ScoreUpload::running(), 1);
    ASSERT_TRUE(ScoreUpload::waitIdle(30));
    frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "服务器连接失败，分数未上传");
}

TEST_F(ClientProtocolTest, AnswersThatAreNotAjaxResultsAreFailures) {
    EXPECT_EQ(HttpUtils::formAjaxResult(R"({"code":1001,"msg":"x","id":""})").code(), 1001);
    EXPECT_EQ(HttpUtils::formAjaxResult(R"({"msg":"x"})").code(), -1);  // no code: no success
    for (const char* bad : {"", "<html>", R"({"code":"0"})", "[1]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(HttpUtils::formAjaxResult(bad), HttpUtils::Error);
    }
    GameData::Instance().playerName = "abc";
    BoardToken::save("abc", "00112233445566778899aabbccddeeff");
    CaptureServer html("<html>busy</html>");
    uploadAndWait(1, html.url());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "服务器连接失败，分数未上传");
}

}  // namespace
}  // namespace sd::test
