/*
 * Holds the shared progress record and answers whether the stored sign-in date is today's. The
 * check first runs the installed reload, if there is one, then compares text dates.
 */
#include "game/profile/GameData.h"

#include <cstdio>

#include "engine/core/Clock.h"

std::unique_ptr<GameData>& GameData::shared() {
    static std::unique_ptr<GameData> s;
    return s;
}

std::function<void()>& GameData::reloadFromFile() {
    static std::function<void()> reload;
    return reload;
}

void GameData::setReloadFromFile(std::function<void()> reload) { reloadFromFile() = std::move(reload); }

GameData& GameData::Instance() {
    auto& s = shared();
    if (!s) {
        s = std::make_unique<GameData>();
        s->normalSkin = true;
        s->qiandaoDate.clear();
    }
    return *s;
}

// Destroys the previous object, so a reference taken earlier from Instance() dangles.
void GameData::setGameData(GameData record) { shared() = std::make_unique<GameData>(std::move(record)); }

std::string GameData::todayText() {
    sd::LocalDateTime now = sd::Clock::now();
    char buf[16];
    // Zero padding gives every day one fixed spelling, which lets verifyIsQiandao compare plain
    // strings.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", now.year, now.month, now.day);
    return buf;
}

bool GameData::verifyIsQiandao() {
    // The load replaces the shared record (this object may be the old one): read it afresh.
    if (const auto& reload = reloadFromFile()) reload();
    const std::string& stored = GameData::Instance().qiandaoDate;
    return !stored.empty() && stored == todayText();
}

void GameData::resetShared() { shared().reset(); }
