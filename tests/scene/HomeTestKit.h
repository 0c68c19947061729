#pragma once
// What the home panels' scene tests share: a profile past the tutorial with its wallet and
// owned items, saved as a new launch finds it; the live home screen and its pop-up's text;
// taps on widgets through the real input path; a drawing of the screen for a look.
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/InputInjector.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/home/NewMainMenuView.h"
#include "game/profile/GameData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveSystem.h"
#include "tests/game_support/GameSceneFixture.h"
#include "tests/game_support/SceneShot.h"

namespace sd::test {

class HomeSceneFixture : public GameSceneFixture {
protected:
    struct Wallet {
        int boxes = 0, coins = 0, signalCoins = 0;
        std::vector<int> owned{3};  // box item ids (3: the first one every pilot has)
    };
    /// A profile past the tutorial with that wallet, saved as a new launch finds it.
    void writeWallet(const Wallet& w) {
        GameData g;
        g.normalSkin = true;
        g.isEndHelp = true;
        g.boxNum = w.boxes;
        SaveSystem::Instance().Save_Game_Data(g);
        PlayerData p;
        p.coin = w.coins;
        p.signalCoin = w.signalCoins;
        p.haveItemIdList = w.owned;
        SaveSystem::Instance().Save_Player_Data(p);
        SaveSystem::Instance().Save_HaveInitItemList_Data2(w.owned);
        PlayerData::resetShared();
        GameData::resetShared();
        SaveSystem::Instance().forgetReads();
    }
    NewMainMenuView& home() { return *SceneManager::active()->findComponent<NewMainMenuView>(true); }
    std::string popText() { return home().popText ? home().popText->text() : ""; }

    static Vec2 centreOf(const Entity& e) {
        const auto c = ui::RectTransform::of(e)->worldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    /// A finger taps the widget; two frames let its handler and what it starts run.
    void tap(const Entity& e) {
        InputInjector::tap(1, centreOf(e));
        frames(2);
    }
    void shoot(const std::string& name) { shootScene(name); }
};

}  // namespace sd::test
