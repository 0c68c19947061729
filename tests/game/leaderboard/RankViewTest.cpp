// The world leaderboard view in the real home scene, fed by the real server: rows in the
// answer's order, the own row and its place, reopening, and a server that is down or hangs.
#include <gtest/gtest.h>

#include <array>

#include "LeaderboardFixture.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/flow/RunState.h"
#include "game/home/NewMainMenuView.h"
#include "game/leaderboard/MyrankItem.h"
#include "game/leaderboard/RankItem.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/RankUI.h"
#include "game/profile/GameData.h"
#include "game/profile/SaveSystem.h"

namespace sd::test {
namespace {

class RankViewTest : public LeaderboardFixture {
protected:
    void openHome(const std::string& playerName) {
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.playerName = playerName;
        SaveSystem::Instance().Save_Game_Data(g);
        load("新主界面");
        frames(1);
        ASSERT_TRUE(RankManager::Instance);
        ASSERT_TRUE(framesUntil([] { return !RankManager::Instance->loading(); }));
        ui = nullptr;
        if (auto* h = SceneManager::active()->findComponent<NewMainMenuView>()) ui = h->rankUI;
        ASSERT_TRUE(ui);
    }
    // The rows under the list's content, in order, as (place, name, score).
    std::vector<std::array<std::string, 3>> rows() const {
        std::vector<std::array<std::string, 3>> out;
        for (Entity* e : ui->ContentRt->entity().children()) {
            if (!e->activeSelf()) continue;
            auto* item = e->getComponent<RankItem>();
            out.push_back({item->RankText->text(), item->NameText->text(), item->ScoreText->text()});
        }
        return out;
    }
    std::string own(ui::Text* MyrankItem::*field) const { return (ui->myrankItem->*field)->text(); }

    RankUI* ui = nullptr;
};

TEST_F(RankViewTest, FiftyRowsInTheAnswersOrderAndTheOwnPlace) {
    // 55 pilots with distinct scores; "我" has the fifth best.
    for (int i = 0; i < 55; ++i) {
        std::string name = i == 4 ? "我" : "pilot " + std::to_string(i);
        scoreOnServer(name, 1000 - i * 10, registerOnServer(name));
    }
    openHome("我");
    Myrank mine = ui->Init();
    frames(1);
    auto r = rows();
    ASSERT_EQ(r.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(r[i][0], std::to_string(i + 1));
        EXPECT_EQ(r[i][2], std::to_string(1000 - i * 10));
    }
    EXPECT_EQ(r[4][1], "我");
    EXPECT_EQ(r[49][1], "pilot 49");
    EXPECT_EQ(mine.ranking, 4);
    EXPECT_EQ(mine.score, 960);
    EXPECT_EQ(own(&MyrankItem::nowRank), "5");
    EXPECT_EQ(own(&MyrankItem::MyName), "我");
    EXPECT_EQ(own(&MyrankItem::MyScore), "960");

    // Opening again (the space key runs Init) makes the rows once.
    InputInjector::keyDown(Key::Space);
    frames(1);
    InputInjector::keyUp(Key::Space);
    ui->Init();
    frames(2);
    EXPECT_EQ(rows().size(), 50u);
    EXPECT_EQ(ui->rankobjlist.size(), 50u);

    // The gamepad's stick scrolls the list down and back up, as the arrows do.
    ASSERT_NE(ui->scroll, nullptr);
    const float top = ui->scroll->verticalNormalizedPosition();
    for (float y : {-1.0f, 1.0f}) {
        const float before = ui->scroll->verticalNormalizedPosition();
        InputInjector::gamepadStick({0, y});
        frames(10);
        InputInjector::gamepadStick({});
        frames(1);
        const float after = ui->scroll->verticalNormalizedPosition();
        EXPECT_TRUE(y < 0 ? after < before : after > before) << "stick " << y << ": " << before << " -> " << after;
    }
    EXPECT_FLOAT_EQ(ui->scroll->verticalNormalizedPosition(), top);

    // Esc closes the view and removes its rows; the home screen has its keys back.
    InputInjector::keyDown(Key::Escape);
    frames(1);
    InputInjector::keyUp(Key::Escape);
    frames(1);
    EXPECT_FALSE(ui->isOpen());
    EXPECT_TRUE(ui->rankobjlist.empty());
}

TEST_F(RankViewTest, APlaceOfZeroShowsAsFirst) {
    scoreOnServer("top", 10, registerOnServer("top"));
    openHome("top");
    Myrank mine = ui->Init();
    EXPECT_EQ(mine.ranking, 0);
    EXPECT_EQ(own(&MyrankItem::nowRank), "1");
}

TEST_F(RankViewTest, WithoutAnOwnScoreTheOwnRowShowsWhatTheProfileKnows) {
    scoreOnServer("other", 10, registerOnServer("other"));
    openHome("");  // never registered
    Myrank mine = ui->Init();
    frames(1);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(own(&MyrankItem::MyName), "未注册");
    EXPECT_EQ(own(&MyrankItem::MyScore), "0");
    EXPECT_EQ(own(&MyrankItem::nowRank), "--");
    EXPECT_EQ(mine.ranking, -1);
}

TEST_F(RankViewTest, ServerDownOrHangingLeavesTheHomeScreenWorking) {
    struct Case {
        const char* what;
        bool hang;
    };
    for (Case c : {Case{"down", false}, Case{"hanging", true}}) {
        SCOPED_TRACE(c.what);
        board->stop();
        std::unique_ptr<HangingServer> hang;
        if (c.hang) {
            hang = std::make_unique<HangingServer>();
            useBoard(hang->url());
        }
        GameData g;
        g.isEndHelp = true;
        g.playerName = "pilot";
        SaveSystem::Instance().Save_Game_Data(g);
        load("新主界面");
        frames(2);
        NewMainMenuView* home = SceneManager::active()->findComponent<NewMainMenuView>();
        ui = home->rankUI;
        std::vector<std::string> pops;
        ui->openPop = [&pops](const std::string& s, float) { pops.push_back(s); };

        // Opened while the reads are out: the loading line, no failure yet.
        ui->Init();
        if (c.hang) {
            ASSERT_TRUE(RankManager::Instance->loading());
            frames(20);
            EXPECT_TRUE(ui->statusText->entity().activeSelf());
            EXPECT_NE(ui->statusText->text().find("排行榜载入中"), std::string::npos);
            EXPECT_TRUE(pops.empty());
        }
        ASSERT_TRUE(framesUntil([] { return !RankManager::Instance->loading(); }));
        frames(2);
        EXPECT_TRUE(rows().empty());
        EXPECT_EQ(ui->statusText->text(), "排行榜载入失败，请重试");
        ASSERT_EQ(pops.size(), 1u);
        EXPECT_EQ(pops[0], "排行榜载入失败，请重试");

        // The home screen still answers: the view closes, and Enter starts a run (through the
        // loadout, which shows once the start's bar has swept across, where Enter again takes
        // the first card).
        ui->CloseUI();
        for (int press = 0; press < 2; ++press) {
            InputInjector::keyDown(Key::Enter);
            frames(2);
            InputInjector::keyUp(Key::Enter);
            frames(press == 0 ? 30 : 1);
        }
        EXPECT_TRUE(framesUntil([] { return SceneManager::active()->name() == RunState::kGameScene; }));
        board = std::make_unique<board::test::BoardProcess>(
            *boardDir, std::vector<std::string>{"--write-rate", "0", "--read-rate", "0", "--access-log", "off"});
        useBoard(boardUrl());
    }
}

TEST_F(RankViewTest, AnEmptyAddressIsLoggedAndNothingElse) {
    openHome("x");
    LogCapture log;
    int calls = 0;
    RankManager::Instance->startRoutine(RankManager::Instance->SendGet("", [&calls](const std::string&) { ++calls; }));
    frames(2);
    EXPECT_TRUE(log.contains("URL不能为空"));
    EXPECT_FALSE(RankManager::Instance->loading());
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace sd::test
