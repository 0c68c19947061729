// The opening's boxed dialog, built on the game scene's canvas: the opening animation with its
// typed rich text, the choice taken by a tap or by Enter, and the list form that shows nothing.
#include <gtest/gtest.h>

#include "content/scenes/DiaLogView.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/DiaLog.h"
#include "game/hud/UIManger.h"
#include "tests/scene/HudTestKit.h"

namespace {

class DiaLogTest : public sd::test::HudSceneFixture {
protected:
    // On the game scene's canvas, with a camera of its own (the game's follows the ship).
    DiaLog& build() {
        startQuietRun();
        sd::Entity& eye = sd::SceneManager::active()->createEntity("对话相机");
        auto& cam = eye.addComponent<sd::Camera>();
        cam.setOrthographicSize(9.834635f);
        return content::buildDiaLog(UIManger::instance->entity(), &cam);
    }
};

TEST_F(DiaLogTest, TheDialogOpensTypesItsTextAndTheChoiceShrinksAway) {
    DiaLog& d = build();
    const std::string line = "检测到未知信号<shake>！</shake>是否接入？";
    d.pop(line, "接入");
    EXPECT_FALSE(d.ispopAnim);
    seconds(0.3f);
    EXPECT_LT(d.text->text().size(), line.size()) << "typed, not shown at once";
    seconds(0.6f);
    EXPECT_NEAR(d.kuangti->localPosition().y, 153.0f, 0.5f);
    EXPECT_EQ(d.text->text(), line) << "tags kept whole";
    EXPECT_NEAR(d.camera->orthographicSize(), 6.66f, 0.01f);
    EXPECT_NEAR(d.mubu->color().a, 0.21568628f, 0.01f);
    seconds(0.9f);
    EXPECT_TRUE(d.ispopAnim);
    EXPECT_TRUE(d.chooseOneBut->activeSelf());
    EXPECT_NEAR(d.chooseOneBut->localScale().x, 0.7431f, 0.01f);
    EXPECT_NEAR(d.chooseOneBut->localPosition().x, 0.0f, 0.5f);
    EXPECT_EQ(d.chooseOneText->text(), "继续") << "the button keeps its label";
    shoot("dialog_open");

    tap(*d.chooseOneBut);
    seconds(0.5f);
    EXPECT_FALSE(d.isNext);
    seconds(0.4f);
    EXPECT_TRUE(d.isNext);
    EXPECT_NEAR(d.chooseOneBut->localScale().x, 0.0f, 0.01f);
    EXPECT_FALSE(d.chooseTwoBut->activeSelf()) << "no code uses the second choice";
}

TEST_F(DiaLogTest, EnterTakesTheChoiceAndTheListFormShowsNothing) {
    DiaLog& d = build();
    d.pop({DiaLogInfo("第一行", "好"), DiaLogInfo("第二行", "好")});
    seconds(0.3f);
    EXPECT_EQ(d.text->text(), "");
    EXPECT_FALSE(d.chooseOneBut->activeSelf());
    d.pop("准备好了吗", "");
    seconds(1.8f);
    ASSERT_TRUE(d.ispopAnim);
    sd::InputInjector::tapKey(sd::Key::Enter);
    seconds(1.0f);
    EXPECT_TRUE(d.isNext);
}

}  // namespace
