// The in-run pause menu: the run's standing typed when it opens, and its buttons (resume,
// sound, home, layout) in the real game scene.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "game/flow/RunState.h"
#include "game/home/MenuManger.h"
#include "game/hud/UIManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace sd::test {
namespace {

class PauseMenuTest : public HudSceneFixture {
protected:
    void TearDown() override {
        MenuManger::isMusic = true;
        Audio::setMasterVolume(1.0f);
        HudSceneFixture::TearDown();
    }
    UIManger& ui() { return *UIManger::instance; }
    MenuManger& menu() { return *ui().stopView->getComponent<MenuManger>(); }
    std::string label(ui::Button* b) { return b->entity().child(0)->getComponent<ui::Text>()->text(); }
};

TEST_F(PauseMenuTest, StandingSoundResumeAndHome) {
    startRun();
    EnemyMaveManger::instance->nowMaveLV = 3;
    EnemyMaveManger::instance->zongKillEnemyNum = 12;
    ui().showStopView();
    seconds(2.0f);
    EXPECT_EQ(menu().showText->text(), "到达星区：03\n击杀敌人：12");
    EXPECT_TRUE(RunState::held());

    EXPECT_EQ(label(menu().button2), "音效：OFF");
    tap(menu().button2->entity());
    EXPECT_FALSE(MenuManger::isMusic);
    EXPECT_EQ(Audio::masterVolume(), 0.0f) << "the game is really silent";
    EXPECT_EQ(label(menu().button2), "音效：ON");
    tap(menu().button2->entity());
    EXPECT_TRUE(MenuManger::isMusic);
    EXPECT_GT(Audio::masterVolume(), 0.0f);

    tap(menu().button1->entity());
    EXPECT_FALSE(RunState::held());
    seconds(1.2f);
    EXPECT_FALSE(ui().stopView->activeSelf());

    ui().showStopView();
    seconds(0.5f);
    tap(menu().button3->entity());
    EXPECT_FALSE(ui().stopView->activeSelf());
    EXPECT_TRUE(menu().di->activeSelf());
    seconds(0.9f);
    EXPECT_EQ(SceneManager::activeName(), RunState::kHomeScene);
}

}  // namespace
}  // namespace sd::test
