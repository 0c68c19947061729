// The effects of a run in the real game scene: the star layers slide at their own rates as the
// camera moves, the robot's random emote never picks the resting look, and the banner's
// number is drawn in the picture-glyph font.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <algorithm>
#include "engine/animator/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/extras/HitFeedback.h"
#include "game/extras/ImageFontManger.h"
#include "game/extras/StarBackLayer.h"
#include "game/narrative/AiRobot.h"
#include "game/profile/PlayerPrefs.h"
#include "game/ship/CameraManger.h"
#include "tests/scene/ShipSceneTest.h"

namespace sd::test {
namespace {

class ScreenEffectsTest : public ShipSceneTest {
protected:
    void SetUp() override {
        ShipSceneTest::SetUp();
        PlayerPrefs::resetShared();
    }
    void TearDown() override {
        PlayerPrefs::resetShared();
        ShipSceneTest::TearDown();
    }
    static PostEffect* glitch() {
        Camera* cam = Camera::main();
        return cam ? cam->postEffect().get() : nullptr;
    }
};

TEST_F(ScreenEffectsTest, EveryHitTakenGlitchesTheScreenBrieflyAndBurstsARingAtTheShip) {
    startRun();
    HitFeedback* feedback = scene().findComponent<HitFeedback>();
    ASSERT_TRUE(feedback && feedback->glitch && feedback->burst);
    ASSERT_NE(glitch(), nullptr);
    EXPECT_FALSE(glitch()->enabled()) << "off at rest";
    EXPECT_TRUE(glitch()->coversScreen());

    pm().redureHP(1);
    frames(1);
    EXPECT_TRUE(glitch()->enabled());
    EXPECT_TRUE(feedback->burst->activeSelf());
    EXPECT_EQ(feedback->burst->parent(), &ship());
    seconds(HitFeedback::kHurtGlitch + 0.05f);
    EXPECT_FALSE(glitch()->enabled());
    EXPECT_FALSE(feedback->glitch->activeSelf());

    // A second hit while the first still shows starts both again.
    pm().redureHP(1);
    frames(5);
    pm().redureHP(1);
    frames(1);
    EXPECT_EQ(feedback->glitches, 3);
    seconds(HitFeedback::kHurtGlitch - 0.05f);
    EXPECT_TRUE(glitch()->enabled()) << "the later hit's glitch runs its whole time";
    seconds(0.1f);
    EXPECT_FALSE(glitch()->enabled());

    // With both comfort settings at 0 the hit still shows its ring, and the pass stays off.
    PlayerPrefs::Instance().screenShake = 0;
    PlayerPrefs::Instance().flashEffects = 0;
    seconds(1.6f);
    pm().redureHP(1);
    for (int f = 0; f < 10; ++f) {
        frames(1);
        EXPECT_FALSE(glitch()->enabled()) << f;
    }
    EXPECT_TRUE(feedback->burst->activeSelf());
}

TEST_F(ScreenEffectsTest, EveryHandOutOfTheHitMarkerPlaysItsRiseAgain) {
    startRun();
    auto playsThrough = [this](Entity& marker, const char* when) {
        Entity* label = marker.child(0);
        ASSERT_NE(label, nullptr);
        frames(1);
        EXPECT_TRUE(label->activeSelf()) << when;
        seconds(0.5f);
        EXPECT_NEAR(label->localPosition().y, 1.0f, 0.05f) << when;
        seconds(0.2f);
        EXPECT_FALSE(marker.activeSelf()) << when << ": back in its pool";
    };
    Entity* first = PoolManger::Release(PoolType::HurtEffect, {1, 1, 0});
    ASSERT_NE(first, nullptr);
    playsThrough(*first, "first hand-out");
    // The pool comes round to the same marker after the others.
    Entity* again = nullptr;
    for (int i = 0; i < 64 && !again; ++i)
        if (Entity* m = PoolManger::Release(PoolType::HurtEffect, {2, 1, 0}); m == first) again = m;
    ASSERT_EQ(again, first);
    playsThrough(*again, "second hand-out");
}

TEST_F(ScreenEffectsTest, TheCameraShakeScalesWithTheScreenShakeSetting) {
    startRun();
    CameraManger* cm = CameraManger::instance;
    ASSERT_NE(cm, nullptr);
    cm->closeTrackPlayer();
    frames(1);
    for (double setting : {1.0, 0.5, 0.0}) {
        PlayerPrefs::Instance().screenShake = setting;
        const Vec3 rest = cm->camPOS;
        CameraManger::ShakeFor(0.5f, 0.4f);
        float largest = 0;
        for (int f = 0; f < 20; ++f) {
            frames(1);
            largest = std::max(largest, (cm->entity().localPosition() - rest).length());
        }
        EXPECT_LE(largest, 0.4f * setting + 1e-4f) << setting;
        if (setting > 0) {
            EXPECT_GT(largest, 0.1f * setting) << setting;
        }
        seconds(0.5f);
        EXPECT_EQ(cm->entity().localPosition(), rest) << "settles where it was";
    }
}

TEST_F(ScreenEffectsTest, NearStarsSlideFasterOnTheScreenThanFarOnesAsTheCameraMoves) {
    startRun();
    std::vector<StarBackLayer*> layers = scene().findComponents<StarBackLayer>();
    ASSERT_EQ(layers.size(), 3u);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    std::set<float> rates;
    for (StarBackLayer* l : layers) {
        rates.insert(l->parallax);
        EXPECT_GT(l->count, 0);
        ASSERT_EQ(static_cast<int>(l->homes.size()), l->count);
    }
    EXPECT_EQ(rates.size(), 3u) << "three depths";
    // A star of parallax p moves (1 - p) of the camera's motion the other way on the screen:
    // the near layer's stars slide more than the far ones'.
    const float ppu = cam->pixelsPerUnit();
    auto screenX = [&](StarBackLayer* l, Vec3 camAt) {
        const Vec2 p = Vec2{camAt.x, camAt.y} +
                       StarBackLayer::placeOf(l->homes[0], {camAt.x, camAt.y}, l->parallax, l->box);
        cam->entity().setPosition(camAt);
        return cam->worldToScreen({p.x, p.y, 0}).x;
    };
    const Vec3 at = cam->entity().position();
    for (StarBackLayer* l : layers) {
        // Start from the middle of the box so this small move wraps nothing.
        l->homes[0] = Vec2{at.x, at.y} * (1.0f - l->parallax);
        const float moved = screenX(l, at + Vec3{2, 0, 0}) - screenX(l, at);
        EXPECT_NEAR(moved, -(1.0f - l->parallax) * 2.0f * ppu, 0.5f) << l->parallax;
    }
    // And the layers are drawn in the run's frame, behind the field.
    RenderSystem& rs = scene().system<RenderSystem>();
    const auto order = rs.worldDrawOrder();
    for (StarBackLayer* l : layers)
        EXPECT_NE(std::find(order.begin(), order.end(), l), order.end()) << l->parallax;
}

TEST_F(ScreenEffectsTest, TheRobotsRandomEmoteIsOneOfItsThreeLooks) {
    startRun();
    AiRobot* robot = AiRobot::instance;
    ASSERT_TRUE(robot && robot->animator);
    std::set<int> seen;
    for (int i = 0; i < 12; ++i) {
        seconds(2.5f);  // the robot settles (open or closed) between emotes
        robot->showRandomEmjoy();
        frames(10);
        const std::string state = robot->animator->currentStateName();
        const int picked = robot->animator->getInteger("emjoyState");
        EXPECT_GE(picked, 1);
        EXPECT_LE(picked, 3);
        EXPECT_EQ(state, "RandomEmote" + std::to_string(picked));
        seen.insert(picked);
    }
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(ScreenEffectsTest, TheBannersNumberIsDrawnInPictureGlyphs) {
    startRun();
    Entity* number = nullptr;
    for (ImageFontManger* f : scene().findComponents<ImageFontManger>(true))
        if (f->entity().name() == "number") number = &f->entity();
    ASSERT_NE(number, nullptr);
    auto* text = number->getComponent<ui::Text>();
    ASSERT_NE(text, nullptr);
    text->setText("07");
    const auto v = text->buildMesh().vertices();
    ASSERT_EQ(v.size(), 12u) << "two glyph quads";
    EXPECT_LT(v[0].position.x, 0.0f);
    EXPECT_GT(v[6].position.x, v[0].position.x);
}

}  // namespace
}  // namespace sd::test
